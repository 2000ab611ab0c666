// Colour conversion at the pixel and the clipped writers every shape ends in.
#include <algorithm>
#include <cstring>

#include "gdi_internal.h"

namespace vt::gdi {

// Converts colours to and from the two pixel layouts and performs the clipped writes that shapes
// and text use. PutPixel, FillSpan and FillBox cut their area to the context's clip and pass what
// is left to WriteRun, which checks nothing itself. Pixel values must already be in the context's
// format, so callers run ToPixel first.
std::uint32_t ToPixel(COLORREF colour, PixelFormat format) {
  const std::uint32_t r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
  // RGB(255, 128, 64) gives 31, 32 and 8, packed as 0xFC08.
  if (format == PixelFormat::RGB565) return (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3);
  return r << 16 | g << 8 | b;
}

COLORREF FromPixel(std::uint32_t pixel, PixelFormat format) {
  if (format == PixelFormat::RGB565) {
    const std::uint32_t r5 = (pixel >> 11) & 0x1F, g6 = (pixel >> 5) & 0x3F, b5 = pixel & 0x1F;
    // Repeating the high bits in the low ones maps full intensity back to 255: 0xFC08 returns as
    // RGB(255, 130, 66).
    return RGB(r5 << 3 | r5 >> 2, g6 << 2 | g6 >> 4, b5 << 3 | b5 >> 2);
  }
  return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

namespace {

std::uint8_t* Row(const DeviceContext& dc, int y) {
  // The pitch is in bytes; widening y first keeps the product out of int arithmetic.
  return dc.pixels + static_cast<std::ptrdiff_t>(y) * dc.pitch;
}

// Writes count pixels from x on row y; the caller has clipped them.
void WriteRun(DeviceContext& dc, int y, int x, int count, std::uint32_t pixel) {
  std::uint8_t* row = Row(dc, y);
  if (dc.format == PixelFormat::RGB565) {
    const auto value = static_cast<std::uint16_t>(pixel);
    for (int i = 0; i < count; ++i) std::memcpy(row + 2 * (x + i), &value, 2);
  } else {
    for (int i = 0; i < count; ++i) std::memcpy(row + 4 * (x + i), &pixel, 4);
  }
}

}  // namespace

void PutPixel(DeviceContext& dc, int x, int y, std::uint32_t pixel) {
  if (dc.clip.Contains(x, y)) WriteRun(dc, y, x, 1, pixel);
}

// x1 is exclusive, and a span left empty by clipping writes nothing.
void FillSpan(DeviceContext& dc, int y, int x0, int x1, std::uint32_t pixel) {
  if (y < dc.clip.top || y >= dc.clip.bottom) return;
  x0 = std::max(x0, dc.clip.left);
  x1 = std::min(x1, dc.clip.right);
  if (x0 < x1) WriteRun(dc, y, x0, x1 - x0, pixel);
}

void FillBox(DeviceContext& dc, long long left, long long top, long long right, long long bottom,
             std::uint32_t pixel) {
  const auto x0 = static_cast<int>(std::max<long long>(left, dc.clip.left));
  const auto x1 = static_cast<int>(std::min<long long>(right, dc.clip.right));
  const auto y0 = static_cast<int>(std::max<long long>(top, dc.clip.top));
  const auto y1 = static_cast<int>(std::min<long long>(bottom, dc.clip.bottom));
  if (x0 >= x1) return;
  for (int y = y0; y < y1; ++y) WriteRun(dc, y, x0, x1 - x0, pixel);
}

// Does no clipping, so the caller must check the position first, as GetPixel does.
std::uint32_t ReadPixel(const DeviceContext& dc, int x, int y) {
  const std::uint8_t* row = Row(dc, y);
  if (dc.format == PixelFormat::RGB565) {
    std::uint16_t value = 0;
    std::memcpy(&value, row + 2 * x, 2);
    return value;
  }
  std::uint32_t value = 0;
  std::memcpy(&value, row + 4 * x, 4);
  return value;
}

}  // namespace vt::gdi
