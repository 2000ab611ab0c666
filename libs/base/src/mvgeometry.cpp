/*
 * Rectangle arithmetic in which right and bottom lie just outside the area, so rectangles that
 * merely share an edge do not overlap. A region is a list of rectangles, and its operations work
 * on them one by one.
 */
#include "vantor/mvgeometry.h"

#include <algorithm>

namespace {

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

bool Overlap(const RECT& a, const RECT& b) {
  return !Empty(a) && !Empty(b) && a.left < b.right && b.left < a.right && a.top < b.bottom &&
         b.top < a.bottom;
}

}  // namespace

// Cuts up to four pieces that do not overlap: full-width strips above and below, and side pieces
// only as tall as the shared rows. Taking (2,2,4,4) from (0,0,10,10) leaves (0,0,10,2), (0,2,2,4),
// (4,2,10,4) and (0,4,10,10).
LIST<MvRect> MvRect::Subtract(const MvRect& other) const {
  LIST<MvRect> pieces;
  if (Empty(*this)) return pieces;
  if (!Overlap(*this, other)) {
    pieces.AddTail(*this);
    return pieces;
  }
  const LONG midTop = std::max(top, other.top);
  const LONG midBottom = std::min(bottom, other.bottom);
  if (other.top > top) pieces.AddTail(MvRect(left, top, right, other.top));
  if (other.left > left) pieces.AddTail(MvRect(left, midTop, other.left, midBottom));
  if (other.right < right) pieces.AddTail(MvRect(other.right, midTop, right, midBottom));
  if (other.bottom < bottom) pieces.AddTail(MvRect(left, other.bottom, right, bottom));
  return pieces;
}

void MvRegion::Move(int dx, int dy) {
  for (POSITION pos = GetHeadPosition(); pos;) {
    GetNext(pos).OffsetRect(dx, dy);
  }
}

bool MvRegion::Intersects(const MvRect& r) const {
  for (POSITION pos = GetHeadPosition(); pos;) {
    if (Overlap(GetNext(pos), r)) return true;
  }
  return false;
}

MvRegion MvRegion::operator-(const MvRect& r) const {
  MvRegion result;
  for (POSITION pos = GetHeadPosition(); pos;) {
    const LIST<MvRect> pieces = GetNext(pos).Subtract(r);
    result.AddTail(&pieces);
  }
  return result;
}
