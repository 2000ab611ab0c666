/*
 * Plays sound effects on SDL_mixer's channels. Each wave holds one chunk and no channel number, so
 * Stop and IsPlaying search the channels for that chunk. Live waves stand in a process-wide list,
 * through which closing the device frees their chunks and leaves the objects empty but usable.
 * Load needs an open device, and Play needs a loaded chunk.
 */
#include "vantor/mvwave.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio_device.h"
#include "vantor/mvmidi.h"
#include "vantor/platform.h"

namespace {

// Every live wave, so that closing the device can free their data. Never destroyed: a wave that
// is a global may outlive every other static.
std::vector<MvWave*>& Waves() {
  static auto* waves = new std::vector<MvWave*>;
  return *waves;
}

HWND registeredWindow = nullptr;

}  // namespace

MvWave::MvWave() { Waves().push_back(this); }

MvWave::MvWave(const char* file) : MvWave() { Load(file); }

MvWave::~MvWave() {
  Free();
  auto& waves = Waves();
  waves.erase(std::remove(waves.begin(), waves.end(), this), waves.end());
}

bool MvWave::Load(const char* file) {
  // The old sound goes first, so a failed load leaves the wave empty.
  Free();
  if (!file || !vt::sound::DeviceOpen()) return false;
  chunk_ = Mix_LoadWAV(vt::NativePath(file).c_str());
  return chunk_ != nullptr;
}

bool MvWave::Play(int loops, int fadeInMs, int maxMs) {
  if (!chunk_ || !vt::sound::DeviceOpen()) return false;
  // The mixer takes -1 as no time limit, so 0 and negative values are turned into it.
  const int ticks = maxMs > 0 ? maxMs : -1;
  const int channel = fadeInMs > 0 ? Mix_FadeInChannelTimed(-1, chunk_, loops, fadeInMs, ticks)
                                   : Mix_PlayChannelTimed(-1, chunk_, loops, ticks);
  if (channel < 0) return false;
  // The mixer's pause covers channels already playing, so a sound started during PauseAll(true) is
  // paused by itself.
  if (MvMidi::IsPaused()) Mix_Pause(channel);
  return true;
}

void MvWave::Stop() {
  if (!chunk_) return;
  // An argument of -1 changes nothing and answers the number of channels.
  const int channels = Mix_AllocateChannels(-1);
  for (int channel = 0; channel < channels; ++channel) {
    // Mix_GetChunk can still name the last chunk of a finished channel, hence the Mix_Playing
    // test.
    if (Mix_Playing(channel) && Mix_GetChunk(channel) == chunk_) Mix_HaltChannel(channel);
  }
}

bool MvWave::IsPlaying() const {
  if (!chunk_) return false;
  const int channels = Mix_AllocateChannels(-1);
  for (int channel = 0; channel < channels; ++channel) {
    if (Mix_Playing(channel) && Mix_GetChunk(channel) == chunk_) return true;
  }
  return false;
}

void MvWave::RegisterWindow(HWND hwnd) { registeredWindow = hwnd; }

HWND MvWave::RegisteredWindow() { return registeredWindow; }

void MvWave::Uninit() { vt::sound::CloseDevice(); }

bool MvWave::IsSilent() { return !vt::sound::DeviceOpen(); }

void MvWave::FreeAll() {
  for (MvWave* wave : Waves()) wave->Free();
}

void MvWave::Free() {
  // The mixer halts the channels still playing the chunk before freeing it.
  if (chunk_) Mix_FreeChunk(chunk_);
  chunk_ = nullptr;
}
