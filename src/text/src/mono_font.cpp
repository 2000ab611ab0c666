// MvMonoFont: one colour under an alpha mask, the mask from a picture's brightness, from TrueType
// glyphs or from the built-in font; the glyphs found between transparent columns or given as cells.
#include <string>
#include <vector>

#include "builtin_font.h"
#include "vantor/font.h"
#include "vantor/kernel_internal.h"
#include "vantor/rgb_image.h"
#include "vantor/trace.h"
#include "vantor/truetype.h"

namespace {

// The printable ASCII characters, space first.
std::string PrintableAscii() {
  std::string s;
  for (int c = 32; c < 127; ++c) s.push_back(static_cast<char>(c));
  return s;
}

}  // namespace

MvMonoFont::MvMonoFont(const MvMonoFont& other) : MvFont() { *this = other; }

MvMonoFont& MvMonoFont::operator=(const MvMonoFont& other) {
  if (this == &other) return *this;
  MvFont::operator=(other);
  SetColor(other.color);
  return *this;
}

void MvMonoFont::SetColor(unsigned long colour) {
  color = static_cast<std::uint32_t>(colour & 0xFFFFFF);
  if (initialized) Fill(color, color);
}

void MvMonoFont::SetSpacing(unsigned int pixels) {
  if (initialized) spacing = pixels;
}

// The surface keeps no file of its pixels (only its mask), so a rebuild leaves them black.
void MvMonoFont::OnRestore(bool) {
  if (initialized) Fill(color, color);
}

void MvMonoFont::Init(const char* file, const char* characters) {
  if (!VANTOR::Initialized()) return;
  Describe(characters);
  initialized = 1;
  const MvString path = VANTOR::GraphicsPath(file ? file : "");
  int w = 0;
  int h = 0;
  if (!GetImageDimensions(path.c_str(), &w, &h)) {
    VANTOR::DebugTrace("WARNING: One-colour font picture cannot be read: %s\n", path.c_str());
  }
  Create(static_cast<unsigned>(w), static_cast<unsigned>(h));
  Fill(color, color);
  LoadAlphaMask(path);
  lineHeight = h;
  imageWidth = w;

  // A column is empty when every pixel of it is transparent; columns past the surface are not.
  const int width = Width();
  const int height = Height();
  std::vector<bool> empty(static_cast<std::size_t>(width > 0 ? width : 0), false);
  if (width > 0 && height > 0) {
    std::vector<MvPixel> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    if (GetPixels(CRect(0, 0, width, height), pixels.data())) {
      for (int x = 0; x < width; ++x) {
        bool clear = true;
        for (int y = 0; y < height && clear; ++y) clear = pixels[static_cast<std::size_t>(y) * width + x].transparency == 256;
        empty[static_cast<std::size_t>(x)] = clear;
      }
    }
  }
  auto isEmpty = [&](int x) { return x >= 0 && x < width && empty[static_cast<std::size_t>(x)]; };
  auto findGlyphFrom = [&](int x) {
    int start = x;
    while (start < width && isEmpty(start)) ++start;
    int end = start + 1;
    while (end < width && !isEmpty(end)) ++end;
    if (end > width) end = width;
    return RECT{start, 0, end, lineHeight};
  };

  RECT cur = findGlyphFrom(0);
  for (RECT& g : glyphs) g = cur;
  bool outOfGlyphs = false;
  const auto* chars = reinterpret_cast<const unsigned char*>(description.c_str());
  for (int i = 1; chars[0] && chars[i]; ++i) {
    const unsigned char c = chars[i];
    if (c != ' ') {
      // The mask has no room left for this glyph: it keeps the first one, as unnamed ones do.
      const RECT next = findGlyphFrom(cur.right + 1);
      if (next.left >= width) {
        outOfGlyphs = true;
        continue;
      }
      cur = next;
      glyphs[c] = cur;
      continue;
    }
    RECT space = cur;
    space.left = cur.right + 1;
    space.right = cur.right + 1;
    while (space.right < width && isEmpty(space.right)) ++space.right;
    if (space.right < width) --space.right;
    // No gap here (a second space in a row, say): the space keeps its glyph and the search its place.
    if (space.right < space.left) continue;
    cur = space;
    glyphs[c] = cur;
  }
  if (outOfGlyphs) {
    VANTOR::DebugTrace("WARNING: One-colour font %s names more characters than its mask holds\n", path.c_str());
  }
}

bool MvMonoFont::TakeMaskImage(const MvRGBImage& image, const char* characters) {
  if (!Create(static_cast<unsigned>(image.Width()), static_cast<unsigned>(image.Height()))) return false;
  CopyRGBImageToSurface(image, true, false);
  Fill(color, color);
  Describe(characters);
  initialized = 1;
  imageWidth = image.Width();
  lineHeight = image.Height();
  return true;
}

void MvMonoFont::TakeCells(const RECT* cells, int count) {
  if (count <= 0) return;
  for (RECT& g : glyphs) g = cells[0];
  const auto* chars = reinterpret_cast<const unsigned char*>(description.c_str());
  for (int i = 1; i < count && chars[i]; ++i) {
    if (cells[i].right > cells[i].left) glyphs[chars[i]] = cells[i];
  }
}

bool MvMonoFont::InitTrueType(const char* file, int pixelSize, const char* characters) {
  const MvString path = VANTOR::GraphicsPath(file ? file : "");
  if (!VANTOR::Initialized()) {
    VANTOR::DebugTrace("WARNING: TrueType font %s before the kernel started\n", path.c_str());
    return false;
  }
  const std::string chars = characters && *characters ? characters : PrintableAscii();
  TrueTypeStrip strip;
  if (!RenderTrueTypeStrip(path.c_str(), pixelSize, chars, strip)) {
    VANTOR::DebugTrace("WARNING: TrueType font cannot be read: %s at %d pixels\n", path.c_str(), pixelSize);
    return false;
  }
  if (!TakeMaskImage(strip.image, chars.c_str())) return false;
  std::vector<RECT> cells;
  for (std::size_t i = 0; i < strip.left.size(); ++i) cells.push_back(RECT{strip.left[i], 0, strip.right[i], strip.height});
  // A first character the font lacks would leave every unnamed one without a glyph: the space's
  // place is the least surprise, so the first cell stays as it is (empty draws nothing).
  TakeCells(cells.data(), static_cast<int>(cells.size()));
  return true;
}

bool MvMonoFont::InitBuiltIn(int scale) {
  if (!VANTOR::Initialized() || scale < 1 || scale > 8) {
    VANTOR::DebugTrace("WARNING: Built-in font at scale %d not made\n", scale);
    return false;
  }
  using namespace builtin_font;
  const int w = kWidth * scale;
  const int h = kHeight * scale;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0x00FFFFFFu);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (Ink(x / scale, y / scale)) pixels[static_cast<std::size_t>(y) * w + x] = 0xFFFFFFFFu;
    }
  }
  const MvRGBImage image = MvRGBImage::FromPixels(w, h, std::move(pixels), true, "built-in font");
  if (!TakeMaskImage(image, kCharacters)) return false;
  std::vector<RECT> cells;
  const int cell = kCellWidth * scale;
  for (int i = 0; kCharacters[i]; ++i) cells.push_back(RECT{i * cell, 0, (i + 1) * cell, h});
  TakeCells(cells.data(), static_cast<int>(cells.size()));
  return true;
}
