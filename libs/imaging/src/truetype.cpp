// TrueType glyphs through SDL2_ttf: each character rendered alone, blended (coverage in alpha), and
// the rows of their pictures laid side by side.
#include "vantor/truetype.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>

#include "vantor/platform.h"

namespace {

// SDL2_ttf counts its users: every Init here is matched by a Quit.
class TtfUse {
 public:
  // The result is kept so that the destructor calls TTF_Quit only for a TTF_Init that succeeded.
  TtfUse() : ok_(TTF_Init() == 0) {}
  ~TtfUse() {
    if (ok_) TTF_Quit();
  }
  bool ok() const { return ok_; }

 private:
  bool ok_;
};

// A plain holder that frees nothing itself; RenderTrueTypeStrip releases the pictures in one loop
// before it returns.
struct Glyph {
  SDL_Surface* picture = nullptr;  // ARGB8888, or null for a character the font lacks
  int width = 0;
};

}  // namespace

bool RenderTrueTypeStrip(const char* file, int pixelSize, const std::string& characters, TrueTypeStrip& out) {
  const char* name = file ? file : "(null)";
  if (!file || !*file) {
    vt::Warn("TrueType font: no file named");
    return false;
  }
  if (pixelSize < 1 || pixelSize > 512 || characters.empty()) {
    vt::Warn("TrueType font %s: pixel size %d or %zu characters out of range", name, pixelSize, characters.size());
    return false;
  }
  TtfUse ttf;
  if (!ttf.ok()) {
    vt::Warn("TrueType font %s: %s", name, TTF_GetError());
    return false;
  }
  TTF_Font* font = TTF_OpenFont(file, pixelSize);
  if (!font) {
    vt::Warn("TrueType font %s: %s", name, TTF_GetError());
    return false;
  }
  const int height = TTF_FontHeight(font);
  // One entry per byte of characters, also for those that get no picture, so that index i means
  // the same character in strip.left and strip.right.
  std::vector<Glyph> glyphs(characters.size());
  long total = 0;
  bool fits = height >= 1 && height <= kMaxImageSide;
  const SDL_Color white{255, 255, 255, 255};
  for (std::size_t i = 0; i < characters.size() && fits; ++i) {
    // Going through unsigned char keeps bytes above 127 from being sign-extended: 0xE9 becomes
    // 0x00E9, not 0xFFE9.
    const auto c = static_cast<Uint16>(static_cast<unsigned char>(characters[i]));
    if (!TTF_GlyphIsProvided(font, c)) continue;
    SDL_Surface* rendered = TTF_RenderGlyph_Blended(font, c, white);
    if (!rendered) continue;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!argb) continue;
    glyphs[i].picture = argb;
    glyphs[i].width = argb->w;
    total += argb->w;
    fits = total <= kMaxImageSide;
  }
  // The pictures are surfaces of their own, so the font can close before they are copied.
  TTF_CloseFont(font);
  TrueTypeStrip strip;
  std::vector<std::uint32_t> pixels;
  if (fits && total > 0) {
    pixels.assign(static_cast<std::size_t>(total) * static_cast<std::size_t>(height), 0x00FFFFFFu);
    int x = 0;
    for (const Glyph& g : glyphs) {
      // A character without a picture gets an empty span. Widths 5, none, 7 give left 0, 5, 5 and
      // right 5, 5, 12.
      strip.left.push_back(x);
      if (g.picture) {
        SDL_LockSurface(g.picture);
        const int rows = g.picture->h < height ? g.picture->h : height;
        for (int y = 0; y < rows; ++y) {
          // Rows are found by pitch, which counts bytes and may exceed width * 4.
          const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(g.picture->pixels) +
                                                                   static_cast<std::ptrdiff_t>(y) * g.picture->pitch);
          std::uint32_t* to = pixels.data() + static_cast<std::size_t>(y) * total + x;
          // Coverage stays in alpha and the colour is forced to white, matching the transparent
          // white background.
          for (int i = 0; i < g.width; ++i) to[i] = (row[i] & 0xFF000000u) | 0x00FFFFFFu;
        }
        SDL_UnlockSurface(g.picture);
        x += g.width;
      }
      strip.right.push_back(x);
    }
  }
  // Runs before the failure return too, so a row that grew too wide leaks nothing; SDL_FreeSurface
  // accepts null.
  for (Glyph& g : glyphs) SDL_FreeSurface(g.picture);
  if (!fits || total <= 0) {
    vt::Warn("TrueType font %s: %s", name, fits ? "none of the characters is in the font" : "the glyphs make too wide a row");
    return false;
  }
  const std::string label = std::string(file) + " at " + std::to_string(pixelSize) + " pixels";
  strip.image = MvRGBImage::FromPixels(static_cast<int>(total), height, std::move(pixels), true, label.c_str());
  strip.height = height;
  // out is assigned only here, so a failed call leaves the caller's strip as it was.
  out = std::move(strip);
  return true;
}
