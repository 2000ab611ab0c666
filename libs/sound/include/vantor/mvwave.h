// MvWave: one sound effect (WAV, and OGG where the mixer has the decoder), loaded whole into memory
// and played on a free mixer channel.
//
// The audio device belongs to the library: MvSoundEnabledApp::Init opens it and MvWave::Uninit
// closes it. Closing frees the sound data of every live MvWave (and all music), so that a wave
// destroyed later frees nothing twice. Without an open device nothing loads and nothing plays;
// the calls answer false and never fail harder than that.
#pragma once

#include "vantor/win32.h"

struct Mix_Chunk;

class MvWave {
 public:
  // No sound loaded.
  MvWave();
  // Loads the file at once; IsLoaded() tells whether that worked.
  explicit MvWave(const char* file);
  ~MvWave();
  MvWave(const MvWave&) = delete;
  MvWave& operator=(const MvWave&) = delete;

  // Replaces the sound with the file's. False (and nothing loaded) for a missing or damaged file,
  // an unknown format or no open device.
  bool Load(const char* file);
  bool IsLoaded() const { return chunk_ != nullptr; }

  // Starts the sound on a free channel: it plays loops + 1 times, fades in over fadeInMs and is
  // cut after maxMs (0: no fade, no limit). False when nothing can be heard: no device, no sound
  // loaded, no free channel.
  bool Play(int loops = 0, int fadeInMs = 0, int maxMs = 0);
  // Stops every channel playing this sound.
  void Stop();
  // Some channel plays this sound now; false without a sound loaded.
  bool IsPlaying() const;

  // Remembers the window the sounds belong to. The mixer needs no window here, so nothing else
  // happens; the window is kept for whoever asks.
  static void RegisterWindow(HWND hwnd);
  static HWND RegisteredWindow();

  // Closes the audio device, freeing the sound data of every wave and every music.
  static void Uninit();
  // True while no audio device is open.
  static bool IsSilent();

  // Frees the sound data of every live wave (the device is about to close).
  static void FreeAll();

 private:
  void Free();

  Mix_Chunk* chunk_ = nullptr;
};
