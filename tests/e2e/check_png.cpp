// vantor_check_png FILE WIDTH HEIGHT [X,Y=RRGGBB ...]: reads a PNG back and checks its size, that it
// is not one flat colour, and the colour at each given point. Exit 0 when all hold.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace {

struct Probe {
  int x = 0, y = 0;
  Uint32 rgb = 0;
};

// Takes text such as "10,20=FF8000": x 10, y 20, rgb 0xFF8000.
bool ParseProbe(const char* text, Probe& probe) {
  unsigned rgb = 0;
  int used = 0;
  // %n stores the characters read (12 in that example) and does not count towards the 3. The text
  // must end there, so a seventh hex digit fails the probe.
  if (std::sscanf(text, "%d,%d=%6x%n", &probe.x, &probe.y, &rgb, &used) != 3 || text[used] != '\0') return false;
  probe.rgb = rgb;
  return true;
}

// Needs a surface of 32-bit pixels and a point inside it; neither is checked here. The pitch is in
// bytes, so the row is found before the cast to Uint32. Alpha is left out of the result.
Uint32 PixelAt(const SDL_Surface* s, int x, int y) {
  const auto* row = static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
  Uint8 r = 0, g = 0, b = 0;
  SDL_GetRGB(reinterpret_cast<const Uint32*>(row)[x], s->format, &r, &g, &b);
  return Uint32{r} << 16 | Uint32{g} << 8 | b;
}

int Check(const char* path, int width, int height, int probeCount, char** probeArgs) {
  SDL_Surface* loaded = IMG_Load(path);
  if (!loaded) {
    std::printf("FAIL: cannot read %s: %s\n", path, IMG_GetError());
    return 1;
  }
  // Whatever depth the PNG has, PixelAt can then read one Uint32 a pixel.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!s) {
    std::printf("FAIL: cannot convert %s: %s\n", path, SDL_GetError());
    return 1;
  }
  int failures = 0;
  if (s->w != width || s->h != height) {
    std::printf("FAIL: %s is %dx%d, expected %dx%d\n", path, s->w, s->h, width, height);
    ++failures;
  } else {
    // The scan stops at the second colour, so only a flat picture is read to its end.
    std::set<Uint32> colours;
    for (int y = 0; y < s->h && colours.size() < 2; ++y) {
      for (int x = 0; x < s->w && colours.size() < 2; ++x) colours.insert(PixelAt(s, x, y));
    }
    if (colours.size() < 2) {
      std::printf("FAIL: %s is one flat colour\n", path);
      ++failures;
    }
    // A failed probe is counted and the loop goes on, so one run reports them all.
    for (int i = 0; i < probeCount; ++i) {
      Probe p;
      if (!ParseProbe(probeArgs[i], p) || p.x < 0 || p.y < 0 || p.x >= s->w || p.y >= s->h) {
        std::printf("FAIL: bad probe '%s' (X,Y=RRGGBB inside the picture)\n", probeArgs[i]);
        ++failures;
        continue;
      }
      Uint32 got = PixelAt(s, p.x, p.y);
      if (got != p.rgb) {
        std::printf("FAIL: pixel %d,%d is %06X, expected %06X\n", p.x, p.y, got, p.rgb);
        ++failures;
      }
    }
  }
  SDL_FreeSurface(s);
  if (failures == 0) std::printf("OK: %s is %dx%d and matches %d probes\n", path, width, height, probeCount);
  return failures == 0 ? 0 : 1;
}

}  // namespace

// Exits with 2 for too few arguments and 1 for a failed check.
int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: vantor_check_png FILE WIDTH HEIGHT [X,Y=RRGGBB ...]\n");
    return 2;
  }
  int result = Check(argv[1], std::atoi(argv[2]), std::atoi(argv[3]), argc - 4, argv + 4);
  IMG_Quit();
  SDL_Quit();
  return result;
}
