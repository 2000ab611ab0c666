// Blits over whole areas: checks, then row after row through the row kernels.
#include "blit/blit.h"

#include <algorithm>
#include <cstring>

#include "blit/rows.h"

namespace plane::blit {
namespace {

bool Inside(const RECT& r, int width, int height) {
  return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= width &&
         r.bottom <= height;
}

template <typename View>
auto* RowAt(const View& v, int x, int y) {
  return v.data + static_cast<std::ptrdiff_t>(y) * v.pitch + static_cast<std::ptrdiff_t>(x) * BytesPerPixel(v.format);
}

const std::uint8_t* MaskAt(AlphaMask m, int x, int y) {
  return m.data + static_cast<std::ptrdiff_t>(y) * m.pitch + x;
}

bool Opaque(int alpha) { return alpha <= 0 || alpha >= 100; }

// Below this width a keyed area of gapless rows is drawn as one row rather than by its spans
// (measured with the benchmark: at 64 pixels the row kernel wins, at 624 the spans do).
constexpr int kSpanMinWidth = 128;

// The constant weight of an unmasked pixel under a constant alpha.
int ConstantWeight(int alpha) { return static_cast<int>(rows::Scale(255, alpha)); }

// One row of n source pixels (with their mask bytes, or null) onto dest by the source's rules.
inline void DrawRow(std::uint8_t* d, const std::uint8_t* s, const std::uint8_t* m, int n, const Source& src) {
  const bool wide = src.pixels.format == vt::PixelFormat::XRGB8888;
  const int percent = Opaque(src.alpha) ? 0 : src.alpha;
  if (m) {
    (wide ? rows::Mask32 : rows::Mask16)(d, s, m, n, percent, src.keyed, src.key);
  } else if (percent) {
    (wide ? rows::Const32 : rows::Const16)(d, s, n, ConstantWeight(percent), src.keyed, src.key);
  } else if (src.keyed) {
    (wide ? rows::Key32 : rows::Key16)(d, s, n, src.key);
  } else {
    std::memmove(d, s, static_cast<std::size_t>(n) * (wide ? 4 : 2));
  }
}

// A run of bytes: short runs are common in sprites, so the vector copy stays inline.
inline void CopyRun(std::uint8_t* d, const std::uint8_t* s, std::size_t bytes) {
  if (bytes < 16 || bytes > 256) {
    std::memcpy(d, s, bytes);
    return;
  }
  std::size_t i = 0;
  for (; i + 16 <= bytes; i += 16) rows::Copy16Bytes(d + i, s + i);
  if (i < bytes) rows::Copy16Bytes(d + bytes - 16, s + bytes - 16);
}

// The area s of a source with a fitting span table, drawn at d (the destination pixel for
// (s.left, s.top)): per row, the runs of tile columns first..last, clipped to the area.
void DrawSpans(std::uint8_t* d, int pitch, const Source& src, const RECT& s, int first, int last) {
  const SpanTable& t = *src.spans;
  const int bpp = BytesPerPixel(src.pixels.format);
  const bool constant = !Opaque(src.alpha);
  const int weight = constant ? ConstantWeight(src.alpha) : 255;
  const auto blend = bpp == 4 ? rows::Const32 : rows::Const16;
  const std::uint8_t* row = RowAt(src.pixels, 0, s.top);
  for (int y = s.top; y < s.bottom; ++y, d += pitch, row += src.pixels.pitch) {
    for (int tx = first; tx <= last; ++tx) {
      for (const SpanTable::Run *r = t.RowBegin(tx, y), *end = t.RowEnd(tx, y); r != end; ++r) {
        int a = r->x, b = r->x + r->length;
        if (a < s.left || b > s.right) {
          if (a >= s.right) break;
          a = std::max<int>(a, s.left);
          b = std::min<int>(b, s.right);
          if (a >= b) continue;
        }
        std::uint8_t* out = d + static_cast<std::ptrdiff_t>(a - s.left) * bpp;
        const std::uint8_t* in = row + static_cast<std::ptrdiff_t>(a) * bpp;
        if (!r->opaque) {
          DrawRow(out, in, src.mask ? MaskAt(src.mask, a, y) : nullptr, b - a, src);
        } else if (constant) {
          blend(out, in, b - a, weight, false, 0);
        } else {
          CopyRun(out, in, static_cast<std::size_t>(b - a) * bpp);
        }
      }
    }
  }
}

}  // namespace

std::uint32_t ToRaw(COLORREF colour, vt::PixelFormat format) {
  const std::uint32_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
  if (format == vt::PixelFormat::RGB565) return (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3);
  return r << 16 | g << 8 | b;
}

COLORREF FromRaw(std::uint32_t raw, vt::PixelFormat format) {
  std::uint32_t r, g, b;
  if (format == vt::PixelFormat::RGB565) {
    const std::uint32_t r5 = (raw >> 11) & 31, g6 = (raw >> 5) & 63, b5 = raw & 31;
    r = r5 << 3 | r5 >> 2;
    g = g6 << 2 | g6 >> 4;
    b = b5 << 3 | b5 >> 2;
  } else {
    r = (raw >> 16) & 0xFF;
    g = (raw >> 8) & 0xFF;
    b = raw & 0xFF;
  }
  return r | g << 8 | b << 16;
}

void ArgbToRow(const std::uint32_t* argb, int count, std::uint8_t* row, vt::PixelFormat format) {
  if (format == vt::PixelFormat::RGB565) {
    for (int i = 0; i < count; ++i) {
      const std::uint32_t p = argb[i];
      rows::Store16(row + 2 * i, (p >> 8 & 0xF800) | (p >> 5 & 0x07E0) | (p >> 3 & 0x001F));
    }
  } else {
    for (int i = 0; i < count; ++i) rows::Store32(row + 4 * i, argb[i] & rows::kColourBits32);
  }
}

void RowToArgb(const std::uint8_t* row, const std::uint8_t* alphas, int count, std::uint32_t* argb,
               vt::PixelFormat format) {
  for (int i = 0; i < count; ++i) {
    const std::uint32_t a = alphas ? alphas[i] : 0xFFu;
    std::uint32_t rgb;
    if (format == vt::PixelFormat::RGB565) {
      const COLORREF c = FromRaw(rows::Load16(row + 2 * i), format);
      rgb = (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
    } else {
      rgb = rows::Load32(row + 4 * i) & rows::kColourBits32;
    }
    argb[i] = a << 24 | rgb;
  }
}

void ArgbAlphaRow(const std::uint32_t* argb, int count, std::uint8_t* alphas) {
  for (int i = 0; i < count; ++i) alphas[i] = static_cast<std::uint8_t>(argb[i] >> 24);
}

bool Copy(const Pixels& dest, int x, int y, const ConstPixels& src, const RECT& s) {
  if (dest.format != src.format || !dest.data || !src.data || !Inside(s, src.width, src.height)) return false;
  const int w = s.right - s.left, h = s.bottom - s.top;
  if (!Inside(RECT{x, y, x + w, y + h}, dest.width, dest.height)) return false;
  const std::size_t bytes = static_cast<std::size_t>(w) * BytesPerPixel(src.format);
  const std::uint8_t* from = RowAt(src, s.left, s.top);
  std::uint8_t* to = RowAt(dest, x, y);
  const auto a = reinterpret_cast<std::uintptr_t>(from), b = reinterpret_cast<std::uintptr_t>(to);
  const std::uintptr_t fromEnd = a + static_cast<std::uintptr_t>(h - 1) * src.pitch + bytes;
  const std::uintptr_t toEnd = b + static_cast<std::uintptr_t>(h - 1) * dest.pitch + bytes;
  if (fromEnd <= b || toEnd <= a) {  // apart: plain copies, gapless rows as one block
    if (src.pitch == static_cast<int>(bytes) && dest.pitch == static_cast<int>(bytes)) {
      std::memcpy(to, from, bytes * h);
      return true;
    }
    for (int row = 0; row < h; ++row) {
      std::memcpy(to + static_cast<std::ptrdiff_t>(row) * dest.pitch, from + static_cast<std::ptrdiff_t>(row) * src.pitch,
                  bytes);
    }
    return true;
  }
  // Within one buffer, a copy downwards must start at the bottom row.
  if (b > a) {
    for (int row = h - 1; row >= 0; --row) {
      std::memmove(to + static_cast<std::ptrdiff_t>(row) * dest.pitch, from + static_cast<std::ptrdiff_t>(row) * src.pitch,
                   bytes);
    }
  } else {
    for (int row = 0; row < h; ++row) {
      std::memmove(to + static_cast<std::ptrdiff_t>(row) * dest.pitch, from + static_cast<std::ptrdiff_t>(row) * src.pitch,
                   bytes);
    }
  }
  return true;
}

bool Blit(const Pixels& dest, int x, int y, const Source& src, const RECT& s) {
  const ConstPixels& sp = src.pixels;
  if (!src.keyed && !src.mask && Opaque(src.alpha)) return Copy(dest, x, y, sp, s);
  if (dest.format != sp.format || !dest.data || !sp.data || !Inside(s, sp.width, sp.height)) return false;
  const int w = s.right - s.left, h = s.bottom - s.top;
  if (!Inside(RECT{x, y, x + w, y + h}, dest.width, dest.height)) return false;
  // Rows that follow one another without a gap in every buffer are one long row.
  const int bpp = BytesPerPixel(sp.format);
  const bool joined = sp.pitch == w * bpp && dest.pitch == w * bpp && (!src.mask || src.mask.pitch == w);
  // The row kernels skip clear and copy opaque vector groups themselves, so one long joined row
  // beats the span table's calls per run when the table cannot skip much: with a mask, or rows
  // too short for their runs to pay for themselves.
  const bool oneRow = joined && (src.mask || w < kSpanMinWidth);
  if (src.spans && src.spans->Fits(src) && !oneRow) {
    DrawSpans(RowAt(dest, x, y), dest.pitch, src, s, src.spans->ColumnOf(s.left), src.spans->ColumnOf(s.right - 1));
    return true;
  }
  const int n = joined ? w * h : w, count = joined ? 1 : h;
  if (src.mask) {  // glyphs among them: one kernel call for the whole area
    const int percent = Opaque(src.alpha) ? 0 : src.alpha;
    (bpp == 4 ? rows::MaskArea32 : rows::MaskArea16)(RowAt(dest, x, y), dest.pitch, RowAt(sp, s.left, s.top), sp.pitch,
                                                     MaskAt(src.mask, s.left, s.top), src.mask.pitch, n, count,
                                                     percent, src.keyed, src.key);
    return true;
  }
  for (int row = 0; row < count; ++row) {
    DrawRow(RowAt(dest, x, y + row), RowAt(sp, s.left, s.top + row), nullptr, n, src);
  }
  return true;
}

bool BlitScaled(const Pixels& dest, const RECT& d, const RECT& clip, const Source& src, const RECT& s) {
  const ConstPixels& sp = src.pixels;
  if (dest.format != sp.format || !dest.data || !sp.data || !Inside(s, sp.width, sp.height)) return false;
  if (!Inside(clip, dest.width, dest.height) || d.left >= d.right || d.top >= d.bottom) return false;
  const RECT c{std::max(clip.left, d.left), std::max(clip.top, d.top), std::min(clip.right, d.right),
               std::min(clip.bottom, d.bottom)};
  if (c.left >= c.right || c.top >= c.bottom) return false;
  const long long dw = static_cast<long long>(d.right) - d.left, dh = static_cast<long long>(d.bottom) - d.top;
  const long long sw = s.right - s.left, sh = s.bottom - s.top;
  const int n = c.right - c.left, bpp = BytesPerPixel(sp.format);

  // The source column under each destination column's centre, and a row gathered through it,
  // so that the row kernels do the drawing.
  std::vector<int> columns(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    columns[i] = s.left + static_cast<int>(((2 * (c.left + i - static_cast<long long>(d.left)) + 1) * sw) / (2 * dw));
  }
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(n) * bpp);
  std::vector<std::uint8_t> mask(src.mask ? static_cast<std::size_t>(n) : 0);
  int gathered = -1;
  for (int y = c.top; y < c.bottom; ++y) {
    const int sy = s.top + static_cast<int>(((2 * (y - static_cast<long long>(d.top)) + 1) * sh) / (2 * dh));
    if (sy != gathered) {
      const std::uint8_t* row = RowAt(sp, 0, sy);
      for (int i = 0; i < n; ++i) std::memcpy(&pixels[static_cast<std::size_t>(i) * bpp], row + columns[i] * bpp, bpp);
      if (src.mask) {
        const std::uint8_t* m = MaskAt(src.mask, 0, sy);
        for (int i = 0; i < n; ++i) mask[i] = m[columns[i]];
      }
      gathered = sy;
    }
    DrawRow(RowAt(dest, c.left, y), pixels.data(), src.mask ? mask.data() : nullptr, n, src);
  }
  return true;
}

bool Fill(const Pixels& dest, const RECT& area, std::uint32_t raw) {
  if (!dest.data || !Inside(area, dest.width, dest.height)) return false;
  const int n = area.right - area.left, bpp = BytesPerPixel(dest.format);
  std::uint8_t* first = RowAt(dest, area.left, area.top);
  if (bpp == 2) {
    for (int i = 0; i < n; ++i) rows::Store16(first + 2 * i, raw);
  } else {
    for (int i = 0; i < n; ++i) rows::Store32(first + 4 * i, raw);
  }
  for (int y = area.top + 1; y < area.bottom; ++y) {
    std::memcpy(RowAt(dest, area.left, y), first, static_cast<std::size_t>(n) * bpp);
  }
  return true;
}

bool ReadPixels(const ConstPixels& src, AlphaMask mask, bool keyed, std::uint32_t key, const RECT& area,
                MvPixel* out) {
  if (!src.data || !out || !Inside(area, src.width, src.height)) return false;
  const int w = area.right - area.left, h = area.bottom - area.top;
  const bool wide = src.format == vt::PixelFormat::XRGB8888;
  // Rows without gaps between them are one long row.
  const bool joined = src.pitch == w * BytesPerPixel(src.format) && (!mask || mask.pitch == w);
  const int n = joined ? w * h : w, bottom = joined ? area.top + 1 : area.bottom;
  for (int y = area.top; y < bottom; ++y, out += n) {
    const std::uint8_t* m = mask ? MaskAt(mask, area.left, y) : nullptr;
    (wide ? rows::Read32 : rows::Read16)(RowAt(src, area.left, y), m, n, keyed, key, out);
  }
  return true;
}

bool ReadTransparency(const ConstPixels& src, AlphaMask mask, bool keyed, std::uint32_t key, const RECT& area,
                      std::uint8_t* out) {
  if (!src.data || !out || !Inside(area, src.width, src.height)) return false;
  const int w = area.right - area.left;
  const bool wide = src.format == vt::PixelFormat::XRGB8888;
  const std::uint32_t bits = wide ? rows::kColourBits32 : 0xFFFF;
  const auto keyFlags = static_cast<std::uint8_t>(kClearPixel | ((key & bits) == key ? kKeyColourPixel : 0));
  const int h = area.bottom - area.top;
  const std::uint8_t* m = mask ? MaskAt(mask, area.left, area.top) : nullptr;
  const std::uint8_t* s = RowAt(src, area.left, area.top);
  if (w == 1 && h == 1) {  // the point test: one pixel, without the row kernels
    const std::uint32_t c = wide ? rows::Load32(s) & bits : rows::Load16(s);
    *out = rows::PixelFlags(keyed && c == (key & bits), m, keyFlags);
    return true;
  }
  // Rows without gaps between them are one long row.
  const bool joined = src.pitch == w * BytesPerPixel(src.format) && (!mask || mask.pitch == w);
  const int n = joined ? w * h : w;
  (wide ? rows::Flags32 : rows::Flags16)(s, src.pitch, m, mask.pitch, n, joined ? 1 : h, keyed, key, keyFlags, out);
  return true;
}

}  // namespace plane::blit
