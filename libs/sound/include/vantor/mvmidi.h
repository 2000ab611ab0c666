// MvMidi: background music. One music plays at a time (the mixer has one music channel). MIDI
// plays where the mixer can (it needs its MIDI decoder and instruments); the other formats the
// mixer knows (WAV, OGG, ...) load the same way. The music data is freed when the MvMidi is
// destroyed or the audio device closes (MvWave::Uninit), whichever comes first.
//
// Disable() stops the music and refuses further Play until Enable(). PauseAll(true) pauses the
// music and every sound effect channel; music started while paused starts paused.
#pragma once

struct _Mix_Music;

class MvMidi {
 public:
  MvMidi();
  explicit MvMidi(const char* file);
  ~MvMidi();
  MvMidi(const MvMidi&) = delete;
  MvMidi& operator=(const MvMidi&) = delete;

  // False (and nothing loaded) for a missing or damaged file, a format the mixer cannot play or
  // no open device.
  bool Load(const char* file);
  bool IsLoaded() const { return music_ != nullptr; }

  // Starts the loaded music, replacing any other; loop repeats it until stopped. False when it
  // cannot be heard: disabled, no device, nothing loaded, or the mixer refuses it.
  bool Play(bool loop = false);
  // Load(file), then Play(loop).
  bool Play(const char* file, bool loop = false);
  // Stops this music if it is the one playing.
  void Stop();
  // True while this music is the one playing (also while paused).
  bool IsPlaying() const;

  static void Disable();
  static void Enable();
  static bool IsEnabled();

  static void PauseAll(bool pause);
  static bool IsPaused();

  // The music's loudness in percent, cut to 0..100 (100 until set); kept without a device, and
  // given to the mixer whenever music starts.
  static void SetVolume(int percent);
  static int GetVolume();

  // Frees the data of every live music (the device is about to close).
  static void FreeAll();

 private:
  void Free();

  _Mix_Music* music_ = nullptr;
};
