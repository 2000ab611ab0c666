#include "vantor/mvsoundapp.h"

#include "audio_device.h"
#include "vantor/mvpaths.h"
#include "vantor/mvwave.h"

MvSoundEnabledApp::MvSoundEnabledApp(const char* name) : MvWinApp(name) {}

MvString MvSoundEnabledApp::SoundFilename(CString name) {
  if (!IsRelativePath(name)) return name;
  return RootDir() + "Sounds\\" + name;
}

int MvSoundEnabledApp::Init() {
  vt::sound::OpenDevice();  // without a device the game runs silent, it does not stop
  return 1;
}

void MvSoundEnabledApp::Uninit() { MvWave::Uninit(); }

int MvSoundEnabledApp::IsDesktopApp() { return 1; }

int MvSoundEnabledApp::UsesSound() { return 1; }
