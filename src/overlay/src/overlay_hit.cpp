// Pixel-precise hit tests: a point, the cursor, and another overlay with the overlap counted per
// quarter of the tested overlay. All work on what is shown now, in screen coordinates.
#include <algorithm>
#include <vector>

#include "vantor/kernel.h"
#include "vantor/overlay.h"

namespace {

bool Contains(const MvRegion& region, int x, int y) {
  for (POSITION pos = region.GetHeadPosition(); pos;) {
    if (region.GetNext(pos).PtInRect(CPoint(x, y))) return true;
  }
  return false;
}

// The pixel buffers of the overlap test, kept between calls so that a test allocates nothing once
// they are large enough.
std::vector<MvPixel>& OwnPixels() {
  static auto* const pixels = new std::vector<MvPixel>;
  return *pixels;
}

std::vector<MvPixel>& OtherPixels() {
  static auto* const pixels = new std::vector<MvPixel>;
  return *pixels;
}

// A pixel that cannot be read (a sub-image beyond the surface, a surface without pixels) is not
// shown, so it never hits; the buffer then must not keep what an earlier test read into it.
void ReadPixels(const MvOverlay& o, const CRect& r, std::vector<MvPixel>& out) {
  if (!o.GetPixels(r, out.data())) {
    std::fill_n(out.begin(), static_cast<std::size_t>(r.Width()) * static_cast<std::size_t>(r.Height()),
                MvPixel{0, kTransparentPixel});
  }
}

}  // namespace

bool MvOverlay::Intersects(const CPoint& point) const {
  if (!IsVisible() || !ScreenRect().PtInRect(point)) return false;
  const bool keyed = HasColorKey();
  if (!keyed && !HasAlphaMask()) return true;  // opaque everywhere, wherever it may be drawn
  const int sx = subImage.left + point.x - ScreenX();
  const int sy = subImage.top + point.y - ScreenY();
  if (!clipRegion.IsEmpty() && !Contains(clipRegion, point.x, point.y)) return false;
  if (clipToPlayfield && !VANTOR::PlayfieldRect().PtInRect(point)) return false;
  MvPixel pixel{};
  if (!GetPixel(sx, sy, pixel)) return false;
  if (keyed) return pixel.raw != RawColorKey();
  return pixel.transparency != kTransparentPixel;
}

bool MvOverlay::IntersectsCursor(bool precise) {
  POINT cursor{};
  if (!VANTOR::GetCursorPos(&cursor)) return false;
  if (precise) return Intersects(CPoint(cursor));
  return IsVisible() && cursor.x >= ScreenX() && cursor.x < ScreenX() + width && cursor.y >= ScreenY() &&
         cursor.y < ScreenY() + height;
}

bool MvOverlay::Intersects(const MvOverlay* other, ISECT_INFO* info) const {
  if (!other || !other->IsVisible() || !IsVisible()) return false;
  CRect s;
  if (!s.IntersectRect(ScreenRect(), other->ScreenRect())) return false;
  CRect a = s;
  a.OffsetRect(subImage.left - ScreenX(), subImage.top - ScreenY());
  CRect b = s;
  b.OffsetRect(other->subImage.left - other->ScreenX(), other->subImage.top - other->ScreenY());
  if (a.IsRectEmpty() || b.IsRectEmpty() || a.Width() != b.Width() || a.Height() != b.Height()) return false;
  ISECT_INFO local;
  ISECT_INFO& counts = info ? *info : local;

  const int w = a.Width();
  const int h = a.Height();
  const auto n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  std::vector<MvPixel>& theirs = OtherPixels();
  std::vector<MvPixel>& mine = OwnPixels();
  if (theirs.size() < n) theirs.resize(n);
  if (mine.size() < n) mine.resize(n);
  ReadPixels(*other, b, theirs);
  ReadPixels(*this, a, mine);

  // (dx, dy): the intersection's corner in this overlay's own coordinates.
  const int dx = other->ScreenX() - ScreenX() > 0 ? other->ScreenX() - ScreenX() : 0;
  const int dy = other->ScreenY() - ScreenY() > 0 ? other->ScreenY() - ScreenY() : 0;
  const bool clipMine = !clipRegion.IsEmpty();
  const bool clipTheirs = !other->clipRegion.IsEmpty();
  const bool keyedMine = HasColorKey();
  const bool keyedTheirs = other->HasColorKey();
  const unsigned long keyMine = keyedMine ? RawColorKey() : 0;
  const unsigned long keyTheirs = keyedTheirs ? other->RawColorKey() : 0;
  bool hit = false;
  // Row by row, as the pixels lie; every pair counts, so the order changes no count.
  for (int y = 0; y < h; ++y) {
    const bool upper = 2 * (dy + y) < height;
    const MvPixel* p = mine.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
    const MvPixel* q = theirs.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
    for (int x = 0; x < w; ++x, ++p, ++q) {
      if (clipMine && !Contains(clipRegion, s.left + x, s.top + y)) continue;
      if (clipTheirs && !Contains(other->clipRegion, s.left + x, s.top + y)) continue;
      if (p->transparency == kTransparentPixel || q->transparency == kTransparentPixel) continue;
      if (keyedMine && p->raw == keyMine) continue;
      if (keyedTheirs && q->raw == keyTheirs) continue;
      hit = true;
      const bool left = 2 * (dx + x) < width;
      if (upper) {
        ++(left ? counts.upperLeft : counts.upperRight);
      } else {
        ++(left ? counts.lowerLeft : counts.lowerRight);
      }
    }
  }
  return hit;
}
