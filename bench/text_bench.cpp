// The text benchmark: one line of 40 characters drawn with OutText from a one-colour font made
// from a TrueType file, against SDL2_ttf drawing the same string at the same pixel size as a game
// on SDL2 alone does it each frame: TTF_RenderUTF8_Blended, the blit of its result, and freeing it.
// Ours on the real 2D backend at 640 x 480 x 32 on the headless desktop; theirs into an SDL
// surface of the same size and format.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>

#include "harness.h"
#include "plane_display.h"
#include "vantor/font.h"

namespace {

constexpr char kFontFile[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";  // fonts-dejavu-core
constexpr int kPixelSize = 16;
constexpr char kLine[] = "The quick brown fox jumps over a lazy do";  // 40 characters
static_assert(sizeof kLine == 41, "one line of 40 characters");

bench::Targets targets({36, 6, 2, 44, 2});

int Measure() {
  MvMonoFont font;
  if (!font.InitTrueType(kFontFile, kPixelSize)) {
    std::fprintf(stderr, "vantor_bench_text: cannot make the font from %s\n", kFontFile);
    return 2;
  }
  if (TTF_Init() != 0) return 2;
  TTF_Font* ttf = TTF_OpenFont(kFontFile, kPixelSize);
  SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_XRGB8888);
  if (!ttf || !screen) return 2;
  const SDL_Color white{255, 255, 255, 255};
  auto ours = [&] { font.OutText(kLine, 20, 200, nullptr); };
  auto theirs = [&] {
    SDL_Surface* line = TTF_RenderUTF8_Blended(ttf, kLine, white);
    SDL_Rect at{20, 200, 0, 0};
    SDL_BlitSurface(line, nullptr, screen, &at);
    SDL_FreeSurface(line);
  };
  // The same string fits whole on both sides.
  if (std::string(font.OutText(kLine, 20, 200, nullptr).c_str()) != kLine) return 2;
  int w = 0;
  TTF_SizeUTF8(ttf, kLine, &w, nullptr);
  std::printf("  (the line: %u pixels wide ours, %d theirs)\n", font.CalcWidth(kLine), w);
  const double ratio = bench::MedianRatio(ours, bench::Calls(ours), theirs, bench::Calls(theirs));
  targets.Report("outtext-40-chars-vs-sdl-ttf", ratio, "SDL2_ttf render and blit", bench::Goal::SpeedAtLeast, 3.0);
  SDL_FreeSurface(screen);
  TTF_CloseFont(ttf);
  TTF_Quit();
  return 0;
}

}  // namespace

int main() {
  const bench::ScratchRegistry registry("vantor-text-bench");
  if (!bench::StartPlaneDisplay(640, 480)) {
    std::fprintf(stderr, "vantor_bench_text: cannot start the 2D backend at 640x480x32 (%s)\n",
                 static_cast<const char*>(VANTOR::Kernel().engineLoadFailure));
    return 2;
  }
  VANTOR::Kernel().bInitialized = true;  // fonts are made for a started kernel
  std::printf("640x480x32, real 2D backend, headless desktop; %s at %d pixels, white\n", kFontFile, kPixelSize);
  const int failed = Measure();
  bench::StopPlaneDisplay();
  return failed ? failed : targets.Summary();
}
