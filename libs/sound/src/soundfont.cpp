// The mixer's MIDI player needs a soundfont; without one a MIDI file loads and plays silence. The
// library looks for one where Linux distributions install them, and says when there is none.
#include "soundfont.h"

#include <SDL_mixer.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "vantor/platform.h"

namespace vt::sound {
namespace {

// General MIDI soundfonts as distributions install them, best first.
constexpr const char* kKnownSoundFonts[] = {
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",  "/usr/share/sounds/sf3/FluidR3_GM.sf3",
    "/usr/share/sounds/sf2/default-GM.sf2",  "/usr/share/sounds/sf3/default-GM.sf3",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",    "/usr/share/soundfonts/FluidR3_GM.sf2",
    "/usr/share/soundfonts/default.sf2",
};

bool IsFile(const std::string& path) {
  struct stat info {};
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The mixer's soundfont list (paths separated by ';') has one that exists.
bool AnyExists(const char* paths) {
  if (!paths) return false;
  const std::string all = paths;
  for (std::size_t start = 0; start <= all.size();) {
    const std::size_t end = std::min(all.find(';', start), all.size());
    if (IsFile(all.substr(start, end - start))) return true;
    start = end + 1;
  }
  return false;
}

bool StartsAsMidi(const char* file) {
  std::FILE* in = vt::OpenFile(file, "rb");
  if (!in) return false;
  char head[4] = {};
  const bool midi = std::fread(head, 1, 4, in) == 4 && std::memcmp(head, "MThd", 4) == 0;
  std::fclose(in);
  return midi;
}

std::string KnownList() {
  std::string list;
  for (const char* path : kKnownSoundFonts) list += (list.empty() ? "" : ", ") + std::string(path);
  return list;
}

}  // namespace

void ChooseSoundFonts() {
  // Some builds of the mixer look at SDL_SOUNDFONTS only when nothing else is set: set it.
  if (const char* own = std::getenv("SDL_SOUNDFONTS"); own && *own) {
    Mix_SetSoundFonts(own);
    return;
  }
  for (const char* path : kKnownSoundFonts) {
    if (IsFile(path)) {
      Mix_SetSoundFonts(path);
      return;
    }
  }
}

void CheckInstruments(const char* file, _Mix_Music* music) {
  // A MIDI file the player refused for want of instruments is still a MIDI file.
  const bool midi = music ? Mix_GetMusicType(music) == MUS_MID : StartsAsMidi(file);
  if (!midi) return;
  const char* fonts = Mix_GetSoundFonts();
  if (AnyExists(fonts)) return;
  const char* own = std::getenv("SDL_SOUNDFONTS");
  if (own && *own) {
    vt::Warn("the MIDI music %s cannot be heard: the soundfont SDL_SOUNDFONTS names (%s) does not exist", file,
             own);
  } else {
    vt::Warn("the MIDI music %s cannot be heard: no General MIDI soundfont is installed (looked for %s); install "
             "one (Debian: fluid-soundfont-gm) or name one in SDL_SOUNDFONTS",
             file, KnownList().c_str());
  }
}

}  // namespace vt::sound
