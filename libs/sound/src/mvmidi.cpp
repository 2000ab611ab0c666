/*
 * Plays music through SDL_mixer's single music channel. Each object enters a process-wide list
 * when constructed and leaves it when destroyed, so that closing the device can free the data of
 * those still alive. The last started music, the enabled and paused flags and the volume are
 * shared by all objects; Play checks or applies them. A Load with the device open has to succeed
 * before Play can.
 */
#include "vantor/mvmidi.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <vector>

#include "audio_device.h"
#include "soundfont.h"
#include "vantor/platform.h"

namespace {

// Every live music, so that closing the device can free their data (never destroyed, as the
// waves' list).
std::vector<MvMidi*>& Musics() {
  static auto* musics = new std::vector<MvMidi*>;
  return *musics;
}

const MvMidi* current = nullptr;  // the music last started
bool enabled = true;
bool paused = false;
int volume = 100;  // percent

void ApplyVolume() {
  // Percent is scaled to the mixer's 0..128: 50 gives 64.
  if (vt::sound::DeviceOpen()) Mix_VolumeMusic(volume * MIX_MAX_VOLUME / 100);
}

}  // namespace

MvMidi::MvMidi() { Musics().push_back(this); }

MvMidi::MvMidi(const char* file) : MvMidi() { Load(file); }

MvMidi::~MvMidi() {
  Free();
  auto& musics = Musics();
  musics.erase(std::remove(musics.begin(), musics.end(), this), musics.end());
}

bool MvMidi::Load(const char* file) {
  Free();
  if (!file || !vt::sound::DeviceOpen()) return false;
  music_ = Mix_LoadMUS(vt::NativePath(file).c_str());
  // Called before the null check, so that a MIDI file the mixer refused can still be reported.
  vt::sound::CheckInstruments(file, music_);
  return music_ != nullptr;
}

bool MvMidi::Play(bool loop) {
  if (!enabled || !music_ || !vt::sound::DeviceOpen()) return false;
  // For music the mixer counts plays, not repeats: 1 is once, -1 is without end.
  if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) return false;
  current = this;
  ApplyVolume();
  if (paused) Mix_PauseMusic();
  return true;
}

bool MvMidi::Play(const char* file, bool loop) { return Load(file) && Play(loop); }

void MvMidi::Stop() {
  if (!IsPlaying()) return;
  Mix_HaltMusic();
  current = nullptr;
}

bool MvMidi::IsPlaying() const { return current == this && music_ && Mix_PlayingMusic(); }

void MvMidi::Disable() {
  enabled = false;
  if (current) Mix_HaltMusic();
  current = nullptr;
}

void MvMidi::Enable() { enabled = true; }

bool MvMidi::IsEnabled() { return enabled; }

void MvMidi::PauseAll(bool pause) {
  paused = pause;
  if (!vt::sound::DeviceOpen()) return;
  if (pause) {
    Mix_PauseMusic();
    Mix_Pause(-1);
  } else {
    Mix_ResumeMusic();
    Mix_Resume(-1);
  }
}

bool MvMidi::IsPaused() { return paused; }

void MvMidi::SetVolume(int percent) {
  volume = std::clamp(percent, 0, 100);
  ApplyVolume();
}

int MvMidi::GetVolume() { return volume; }

void MvMidi::FreeAll() {
  for (MvMidi* music : Musics()) music->Free();
}

void MvMidi::Free() {
  // The mixer halts the music first when it is the one playing.
  if (music_) Mix_FreeMusic(music_);
  music_ = nullptr;
  // Without this, current would point at an object that has no data or is being destroyed.
  if (current == this) current = nullptr;
}
