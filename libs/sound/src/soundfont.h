// General MIDI instruments for the mixer's MIDI player (soundfont.cpp).
#pragma once

struct _Mix_Music;

namespace vt::sound {

// Points the mixer at a General MIDI soundfont that exists, unless SDL_SOUNDFONTS names its own.
void ChooseSoundFonts();
// A MIDI music that will play silent for want of instruments says so (vt::Warn), naming what is
// missing.
void CheckInstruments(const char* file, _Mix_Music* music);

}  // namespace vt::sound
