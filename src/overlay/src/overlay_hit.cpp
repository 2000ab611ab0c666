// Pixel-precise hit tests: a point, the cursor, and another overlay with the overlap counted per
// quarter of the tested overlay. All work on what is shown now, in screen coordinates.
#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "vantor/kernel.h"
#include "vantor/overlay.h"

namespace {

bool Contains(const MvRegion& region, int x, int y) {
  for (POSITION pos = region.GetHeadPosition(); pos;) {
    if (region.GetNext(pos).PtInRect(CPoint(x, y))) return true;
  }
  return false;
}

// The buffers of the overlap test, one of each kind for each overlay, kept between calls so that a
// test allocates nothing once they are large enough.
template <class T, int Which>
T* Scratch(std::size_t n) {
  static auto* const buffer = new std::vector<T>;
  if (buffer->size() < n) buffer->resize(n);
  return buffer->data();
}

// Reads what the backend says of the pixels' transparency (kKeyColourPixel, kClearPixel), false
// where it cannot; the caller then reads the pixels themselves.
bool ReadTransparency(const MvSurface& surface, const CRect& rect, std::uint8_t* out) {
  ISURFACE* backend = surface.Backend();
  return backend && backend->GetTransparency(&rect, out);
}

#if !defined(__SSE2__)
// Pairs of bytes that are both 0 (both pixels drawn), in n of each; counted a byte wide in runs of
// at most 255, which the compiler turns into vector adds.
std::uint32_t BothDrawn(const std::uint8_t* p, const std::uint8_t* q, std::size_t n) {
  std::uint32_t count = 0;
  for (std::size_t done = 0; done < n;) {
    const std::size_t run = n - done < 255 ? n - done : 255;
    std::uint8_t found = 0;
    for (std::size_t i = done; i < done + run; ++i) {
      found = static_cast<std::uint8_t>(found + ((p[i] | q[i]) == 0));
    }
    count += found;
    done += run;
  }
  return count;
}

// The same for short runs (a row's narrower side), eight pairs at a time in 64-bit words. Reads up
// to 7 bytes past the end of each run, which the buffers have room for.
std::uint32_t BothDrawnShort(const std::uint8_t* p, const std::uint8_t* q, int n) {
  if constexpr (std::endian::native != std::endian::little) {
    return BothDrawn(p, q, static_cast<std::size_t>(n));
  }
  constexpr std::uint64_t kLowBits = 0x0101010101010101;
  std::uint32_t count = 0;
  for (int i = 0; i < n; i += 8) {
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    std::memcpy(&a, p + i, 8);
    std::memcpy(&b, q + i, 8);
    std::uint64_t notDrawn = a | b;  // folded into bit 0 of each byte
    notDrawn |= notDrawn >> 4;
    notDrawn |= notDrawn >> 2;
    notDrawn |= notDrawn >> 1;
    notDrawn &= kLowBits;
    if (n - i < 8) notDrawn |= ~((std::uint64_t{1} << (8 * (n - i))) - 1) & kLowBits;  // past the run
    count += 8 - static_cast<std::uint32_t>((notDrawn * kLowBits) >> 56);
  }
  return count;
}
#endif

// The first of n indices i from 0 at which 2 * (start + i) < size no longer holds: where the second
// half of an overlay of that size begins, counted from start. 2 k < size holds for k below
// ceil(size / 2), which the arithmetic shift gives for any sign.
int HalfFrom(int start, int size, int n) { return std::clamp(((size + 1) >> 1) - start, 0, n); }

// The pairs drawn in both flag buffers (w bytes a row, h rows), per band of rows (those above
// lowerFrom, the rest) and per side of column rightFrom: {upper, upper left, lower, lower left}.
// Sixteen columns at a time, each lane counting its column's pairs a byte wide, so that a row costs
// a few vector steps whatever its width. Reads up to 15 bytes past the last row, which the buffers
// have room for.
#if defined(__SSE2__)
struct BandCounts {
  std::uint32_t upper, upperLeft, lower, lowerLeft;
};

std::uint32_t SumBytes(__m128i v) {
  const __m128i s = _mm_sad_epu8(v, _mm_setzero_si128());
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(s) + _mm_cvtsi128_si32(_mm_srli_si128(s, 8)));
}

BandCounts CountBands(const std::uint8_t* p, const std::uint8_t* q, int w, int h, int lowerFrom, int rightFrom) {
  BandCounts c{0, 0, 0, 0};
  const __m128i z = _mm_setzero_si128();
  const __m128i lanes = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  for (int x = 0; x < w; x += 16) {
    const __m128i valid = _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(std::min(w - x, 16))), lanes);
    const __m128i left = _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(std::clamp(rightFrom - x, 0, 16))), lanes);
    for (int band = 0; band < 2; ++band) {
      const int top = band ? lowerFrom : 0;
      const int bottom = band ? h : lowerFrom;
      for (int y = top; y < bottom;) {
        // Byte-wide counts take at most 255 rows before they are added up.
        const int end = std::min(bottom, y + 255);
        __m128i all = z;
        __m128i onLeft = z;
        for (; y < end; ++y) {
          const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
          const __m128i flags = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at)),
                                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + at)));
          const __m128i drawn = _mm_and_si128(_mm_cmpeq_epi8(flags, z), valid);  // -1 where both drawn
          all = _mm_sub_epi8(all, drawn);
          onLeft = _mm_sub_epi8(onLeft, _mm_and_si128(drawn, left));
        }
        (band ? c.lower : c.upper) += SumBytes(all);
        (band ? c.lowerLeft : c.upperLeft) += SumBytes(onLeft);
      }
    }
  }
  return c;
}
#endif

// A pixel that cannot be read (a sub-image beyond the surface, a surface without pixels) is not
// shown, so it never hits; the buffer then must not keep what an earlier test read into it.
void ReadPixels(const MvOverlay& o, const CRect& r, MvPixel* out) {
  if (!o.GetPixels(r, out)) {
    std::fill_n(out, static_cast<std::size_t>(r.Width()) * static_cast<std::size_t>(r.Height()),
                MvPixel{0, kTransparentPixel});
  }
}

}  // namespace

bool MvOverlay::Intersects(const CPoint& point) const {
  if (!IsVisible()) return false;
  const MvRect screen = ScreenRect();
  if (!screen.PtInRect(point)) return false;
  const int x = screen.left;
  const int y = screen.top;
  const bool keyed = HasColorKey();
  if (!keyed && !HasAlphaMask()) return true;  // opaque everywhere, wherever it may be drawn
  const int sx = subImage.left + point.x - x;
  const int sy = subImage.top + point.y - y;
  if (!clipRegion.IsEmpty() && !Contains(clipRegion, point.x, point.y)) return false;
  if (clipToPlayfield && !VANTOR::PlayfieldRect().PtInRect(point)) return false;
  std::uint8_t flags = 0;
  if (ReadTransparency(*this, CRect(sx, sy, sx + 1, sy + 1), &flags)) {
    return (flags & (keyed ? kKeyColourPixel : kClearPixel)) == 0;
  }
  MvPixel pixel{};
  if (!GetPixel(sx, sy, pixel)) return false;
  if (keyed) return pixel.raw != RawColorKey();
  return pixel.transparency != kTransparentPixel;
}

bool MvOverlay::IntersectsCursor(bool precise) {
  POINT cursor{};
  if (!VANTOR::GetCursorPos(&cursor)) return false;
  if (precise) return Intersects(CPoint(cursor));
  return IsVisible() && ScreenRect().PtInRect(cursor);
}

bool MvOverlay::Intersects(const MvOverlay* other, ISECT_INFO* info) const {
  if (!other || !other->IsVisible() || !IsVisible()) return false;
  const int myX = ScreenX(), myY = ScreenY(), theirX = other->ScreenX(), theirY = other->ScreenY();
  CRect s;
  if (!s.IntersectRect(ScreenRect(), other->ScreenRect())) return false;
  CRect a = s;
  a.OffsetRect(subImage.left - myX, subImage.top - myY);
  CRect b = s;
  b.OffsetRect(other->subImage.left - theirX, other->subImage.top - theirY);
  if (a.IsRectEmpty() || b.IsRectEmpty() || a.Width() != b.Width() || a.Height() != b.Height()) return false;
  ISECT_INFO local;
  ISECT_INFO& counts = info ? *info : local;

  const int w = a.Width();
  const int h = a.Height();
  const auto n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  // (dx, dy): the intersection's corner in this overlay's own coordinates.
  const int dx = theirX - myX > 0 ? theirX - myX : 0;
  const int dy = theirY - myY > 0 ? theirY - myY : 0;
  const bool clipMine = !clipRegion.IsEmpty();
  const bool clipTheirs = !other->clipRegion.IsEmpty();
  bool hit = false;
  // Every pair counts, so the order of the walk changes no count.
  auto countPairs = [&](auto drawnInBoth) {
    for (int y = 0; y < h; ++y) {
      const bool upper = 2 * (dy + y) < height;
      for (int x = 0; x < w; ++x) {
        if (clipMine && !Contains(clipRegion, s.left + x, s.top + y)) continue;
        if (clipTheirs && !Contains(other->clipRegion, s.left + x, s.top + y)) continue;
        if (!drawnInBoth(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x)) continue;
        hit = true;
        const bool left = 2 * (dx + x) < width;
        if (upper) {
          ++(left ? counts.upperLeft : counts.upperRight);
        } else {
          ++(left ? counts.lowerLeft : counts.lowerRight);
        }
      }
    }
  };

  // What the backend says of each pixel's transparency is all the test needs, where it can say it.
  std::uint8_t* theirFlags = Scratch<std::uint8_t, 1>(n + 16);  // room for reads past the last row
  std::uint8_t* myFlags = Scratch<std::uint8_t, 0>(n + 16);
  if (ReadTransparency(*other, b, theirFlags) && ReadTransparency(*this, a, myFlags)) {
    if (clipMine || clipTheirs) {
      countPairs([&](std::size_t i) { return (myFlags[i] | theirFlags[i]) == 0; });
      return hit;
    }
    // Without clip regions, the quarters are two bands of rows and two of columns.
    const int lowerFrom = HalfFrom(dy, height, h);
    const int rightFrom = HalfFrom(dx, width, w);
#if defined(__SSE2__)
    const BandCounts c = CountBands(myFlags, theirFlags, w, h, lowerFrom, rightFrom);
    counts.upperLeft += c.upperLeft;
    counts.upperRight += c.upper - c.upperLeft;
    counts.lowerLeft += c.lowerLeft;
    counts.lowerRight += c.lower - c.lowerLeft;
    return c.upper != 0 || c.lower != 0;
#else
    // Each band is counted in one go, and the narrower of its two sides row by row.
    const bool leftNarrower = rightFrom <= w - rightFrom;
    const int sideFrom = leftNarrower ? 0 : rightFrom;
    const int sideWidth = leftNarrower ? rightFrom : w - rightFrom;
    const auto row = [w](int y) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(w); };
    std::uint32_t band[2] = {};  // upper, lower
    std::uint32_t side[2] = {};
    for (int lower = 0; lower < 2; ++lower) {
      const int top = lower ? lowerFrom : 0;
      const int bottom = lower ? h : lowerFrom;
      band[lower] = BothDrawn(myFlags + row(top), theirFlags + row(top), row(bottom) - row(top));
      for (int y = top; y < bottom; ++y) {
        const std::uint8_t* p = myFlags + row(y) + sideFrom;
        const std::uint8_t* q = theirFlags + row(y) + sideFrom;
        const auto pairs = static_cast<std::size_t>(sideWidth);
        side[lower] += sideWidth < 32 ? BothDrawnShort(p, q, sideWidth) : BothDrawn(p, q, pairs);
      }
    }
    const std::uint32_t upperLeft = leftNarrower ? side[0] : band[0] - side[0];
    const std::uint32_t lowerLeft = leftNarrower ? side[1] : band[1] - side[1];
    counts.upperLeft += upperLeft;
    counts.upperRight += band[0] - upperLeft;
    counts.lowerLeft += lowerLeft;
    counts.lowerRight += band[1] - lowerLeft;
    return band[0] != 0 || band[1] != 0;
#endif
  }

  MvPixel* theirs = Scratch<MvPixel, 1>(n);
  MvPixel* mine = Scratch<MvPixel, 0>(n);
  ReadPixels(*other, b, theirs);
  ReadPixels(*this, a, mine);
  const bool keyedMine = HasColorKey();
  const bool keyedTheirs = other->HasColorKey();
  const unsigned long keyMine = keyedMine ? RawColorKey() : 0;
  const unsigned long keyTheirs = keyedTheirs ? other->RawColorKey() : 0;
  countPairs([&](std::size_t i) {
    const MvPixel& p = mine[i];
    const MvPixel& q = theirs[i];
    if (p.transparency == kTransparentPixel || q.transparency == kTransparentPixel) return false;
    return !(keyedMine && p.raw == keyMine) && !(keyedTheirs && q.raw == keyTheirs);
  });
  return hit;
}
