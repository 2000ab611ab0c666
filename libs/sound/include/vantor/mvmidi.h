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
  // No music loaded.
  MvMidi();
  // Loads the file at once; IsLoaded() tells whether that worked.
  explicit MvMidi(const char* file);
  // Frees the music's data; the music stops if it was the one playing.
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

  // Stops the music playing and refuses every Play (false) until Enable.
  static void Disable();
  // Play works again; nothing starts by itself.
  static void Enable();
  // Music may play (true until Disable).
  static bool IsEnabled();

  // Pauses, or resumes, the music and every sound effect channel; without an open device only the
  // state is kept, for music started later.
  static void PauseAll(bool pause);
  // PauseAll(true) is in force.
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
