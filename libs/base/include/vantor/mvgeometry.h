// Points, rectangles and regions. Rectangles keep the platform's rule: right and bottom are
// exclusive, and a rectangle with no width or no height is empty.
#pragma once

#include "vantor/geometry.h"
#include "vantor/mvlist.h"
#include "vantor/win32.h"

struct MvPoint : POINT {
  MvPoint() : POINT{0, 0} {}
  MvPoint(LONG px, LONG py) : POINT{px, py} {}
  MvPoint(const POINT& p) : POINT(p) {}  // NOLINT: implicit by design
  bool operator==(const MvPoint& other) const { return x == other.x && y == other.y; }
};

class MvRect : public CRect {
 public:
  using CRect::CRect;
  MvRect() = default;

  // What of this rectangle the other one does not cover, as at most four disjoint rectangles
  // inside this one: the band above other, the band below it, and the pieces left and right of
  // it in between. A disjoint (or empty) other gives this rectangle unchanged; an empty this, or
  // one that other covers, gives an empty list.
  LIST<MvRect> Subtract(const MvRect& other) const;
};

class MvRegion : public LIST<MvRect> {
 public:
  MvRegion() = default;
  MvRegion(const LIST<MvRect>& rects) : LIST<MvRect>(rects) {}  // NOLINT: implicit by design

  // Moves every rectangle by (dx, dy).
  void Move(int dx, int dy);

  // True when some rectangle of the region shares at least one pixel with r.
  bool Intersects(const MvRect& r) const;

  // The region with r taken out of every rectangle (each piece split as MvRect::Subtract does).
  MvRegion operator-(const MvRect& r) const;
};
