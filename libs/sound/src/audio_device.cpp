#include "audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>

#include "soundfont.h"
#include "vantor/mvmidi.h"
#include "vantor/mvwave.h"
#include "vantor/platform.h"

namespace vt::sound {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;  // stereo
constexpr int kChunkSize = 1024;
constexpr int kMixChannels = 16;

bool open = false;
bool silenceReported = false;

void ReportSilent(const char* reason) {
  if (silenceReported) return;
  silenceReported = true;
  vt::Warn("Sound: no audio device (%s); the game runs silent.", reason);
}

// The simulated desktop gets the simulated sound card, so that nothing run there reaches real
// speakers. SDL_AUDIODRIVER, when set, still wins over the hint.
void ChooseAudioDriver() {
  if (std::strcmp(vt::DriverName(), "headless") == 0) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  } else {
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  }
}

}  // namespace

bool OpenDevice() {
  if (open) return true;
  ChooseAudioDriver();
  // SDL would take SIGINT and SIGTERM for its own event queue, which nothing reads here: the
  // platform ends the program on them.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    ReportSilent(SDL_GetError());
    return false;
  }
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkSize) != 0) {
    ReportSilent(Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // Decoders that are missing only make their files fail to load.
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MID);
  ChooseSoundFonts();
  Mix_AllocateChannels(kMixChannels);
  // The mixer marks a paused channel with the tick count of the pause, so a pause in SDL's first
  // millisecond would not hold; let that millisecond pass once, here.
  while (SDL_GetTicks64() == 0) SDL_Delay(1);
  open = true;
  return true;
}

void CloseDevice() {
  if (!open) return;
  MvMidi::FreeAll();
  MvWave::FreeAll();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open = false;
}

bool DeviceOpen() { return open; }

}  // namespace vt::sound
