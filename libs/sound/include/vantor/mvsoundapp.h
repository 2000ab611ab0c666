// MvSoundEnabledApp: an application base that starts the sound library. Its Init opens the audio
// device; without one the program still starts and runs silent. Its Uninit closes the device and
// frees every loaded sound (MvWave::Uninit).
#pragma once

#include "vantor/mvstring.h"
#include "vantor/mvwinapp.h"

class MvSoundEnabledApp : public MvWinApp {
 public:
  explicit MvSoundEnabledApp(const char* name);

  // --- Virtual operations, in this order after the application base's.
  // A sound file's path: below RootDir() + "Sounds\\" when relative, unchanged when absolute.
  virtual MvString SoundFilename(CString name);

  // Opens the audio device. Answers 1 also when there is none: the program then runs silent.
  int Init() override;
  void Uninit() override;
  int IsDesktopApp() override;
  int UsesSound() override;
};
