// MvBitmapFont: a font picture drawn unchanged, its glyphs marked by colour runs in its top row.
#include <vector>

#include "vantor/font.h"
#include "vantor/kernel_internal.h"
#include "vantor/rgb_image.h"
#include "vantor/trace.h"

void MvBitmapFont::Init(const char* file, const char* characters) {
  Describe(characters);
  const MvString path = VANTOR::GraphicsPath(file ? file : "");
  initialized = 1;
  int w = 0;
  int h = 0;
  if (!GetImageDimensions(VANTOR::GraphicsPath(path).c_str(), &w, &h)) {
    VANTOR::DebugTrace("WARNING: Bitmap font picture cannot be read: %s\n", path.c_str());
  }
  Create(static_cast<unsigned>(w), static_cast<unsigned>(h));
  lineHeight = h > 0 ? h - 1 : 0;
  imageWidth = w;
  CopyDIBToSurface(path.c_str(), false, false);

  if (description.IsEmpty()) return;
  // The ruler, read once.
  const int width = Width();
  std::vector<MvPixel> ruler(static_cast<std::size_t>(width > 0 ? width : 0));
  if (width <= 0 || !GetPixels(CRect(0, 0, width, 1), ruler.data())) ruler.clear();
  const MvPixel* row = ruler.empty() ? nullptr : ruler.data();

  const auto* chars = reinterpret_cast<const unsigned char*>(description.c_str());
  RECT r{0, 1, 0, h};
  r.right = FindNextMarker(r.left, row);
  glyphs[chars[0]] = r;
  r.left = r.right;
  for (int c = 1; c < 256; ++c) glyphs[c] = glyphs[chars[0]];
  bool pastRuler = false;
  for (int i = 1; i < 256 && chars[i]; ++i) {
    // Past the ruler's end there is no glyph: such characters keep the first one, as unnamed
    // characters do, instead of a rectangle running backwards.
    if (r.left >= width) {
      pastRuler = true;
      break;
    }
    r.right = FindNextMarker(r.left, row);
    glyphs[chars[i]] = r;
    r.left = r.right;
  }
  if (pastRuler) {
    VANTOR::DebugTrace("WARNING: Bitmap font %s names more characters than its ruler marks\n", path.c_str());
  }
}

int MvBitmapFont::FindNextMarker(int x, const MvPixel* ruler) const {
  if (x >= Width() || x < 0 || !ruler) return 0;
  const std::uint32_t colour = ruler[x].raw;
  for (int at = x + 1; at <= imageWidth; ++at) {
    if (at < Width() && ruler[at].raw != colour) return at;
  }
  return imageWidth;
}
