// CPoint, CSize and CRect: POINT, SIZE and RECT with their usual operations. They derive from
// the plain records, so a CRect goes wherever an LPRECT is asked for. A rectangle's right and
// bottom edges are exclusive: (0, 0, 10, 10) holds the points 0..9 in each direction.
#pragma once

#include <algorithm>

#include "vantor/win32.h"

class CSize;
class CRect;

// Adds no data members and no virtual functions, so an object has the layout of a POINT. CRect's
// TopLeft() and BottomRight() count on that when they view two edges as a CPoint.
class CPoint : public POINT {
 public:
  constexpr CPoint() : POINT{0, 0} {}
  constexpr CPoint(int x0, int y0) : POINT{x0, y0} {}
  constexpr CPoint(const POINT& p) : POINT(p) {}  // NOLINT
  constexpr explicit CPoint(const SIZE& s) : POINT{s.cx, s.cy} {}
  // A packed lParam of a mouse message: x in the low 16 bits, y in the high, both signed.
  constexpr explicit CPoint(LPARAM packed)
      : POINT{static_cast<SHORT>(packed & 0xFFFF), static_cast<SHORT>((packed >> 16) & 0xFFFF)} {}

  void Offset(int dx, int dy) {
    x += dx;
    y += dy;
  }
  void Offset(const POINT& p) { Offset(p.x, p.y); }
  void SetPoint(int x0, int y0) {
    x = x0;
    y = y0;
  }
  operator LPPOINT() { return this; }  // NOLINT

  friend constexpr bool operator==(const CPoint& a, const CPoint& b) { return a.x == b.x && a.y == b.y; }
  CPoint& operator+=(const POINT& p) {
    Offset(p);
    return *this;
  }
  CPoint& operator-=(const POINT& p) {
    Offset(-p.x, -p.y);
    return *this;
  }
  constexpr CPoint operator-() const { return CPoint(-x, -y); }
  friend constexpr CPoint operator+(const CPoint& a, const POINT& b) { return CPoint(a.x + b.x, a.y + b.y); }
  friend constexpr CPoint operator-(const CPoint& a, const POINT& b) { return CPoint(a.x - b.x, a.y - b.y); }
};

class CSize : public SIZE {
 public:
  constexpr CSize() : SIZE{0, 0} {}
  constexpr CSize(int cx0, int cy0) : SIZE{cx0, cy0} {}
  constexpr CSize(const SIZE& s) : SIZE(s) {}  // NOLINT
  constexpr explicit CSize(const POINT& p) : SIZE{p.x, p.y} {}

  friend constexpr bool operator==(const CSize& a, const CSize& b) { return a.cx == b.cx && a.cy == b.cy; }
  CSize& operator+=(const SIZE& s) {
    cx += s.cx;
    cy += s.cy;
    return *this;
  }
  CSize& operator-=(const SIZE& s) {
    cx -= s.cx;
    cy -= s.cy;
    return *this;
  }
  constexpr CSize operator-() const { return CSize(-cx, -cy); }
  friend constexpr CSize operator+(const CSize& a, const SIZE& b) { return CSize(a.cx + b.cx, a.cy + b.cy); }
  friend constexpr CSize operator-(const CSize& a, const SIZE& b) { return CSize(a.cx - b.cx, a.cy - b.cy); }
  friend constexpr CPoint operator+(const CPoint& p, const CSize& s) { return CPoint(p.x + s.cx, p.y + s.cy); }
  friend constexpr CPoint operator-(const CPoint& p, const CSize& s) { return CPoint(p.x - s.cx, p.y - s.cy); }
};

class CRect : public RECT {
 public:
  constexpr CRect() : RECT{0, 0, 0, 0} {}
  constexpr CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
  constexpr CRect(const RECT& r) : RECT(r) {}  // NOLINT
  constexpr CRect(const RECT* r) : RECT(r ? *r : RECT{0, 0, 0, 0}) {}  // NOLINT
  // The far edges are exclusive, so the size is added without subtracting one: corner (10, 20)
  // with a size of 30 by 40 gives right 40 and bottom 60.
  constexpr CRect(const POINT& topLeft, const SIZE& size)
      : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}
  // The corners are taken as given. If they are swapped, the rectangle counts as empty until
  // NormalizeRect() orders its edges.
  constexpr CRect(const POINT& topLeft, const POINT& bottomRight)
      : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

  operator LPRECT() { return this; }         // NOLINT
  operator LPCRECT() const { return this; }  // NOLINT

  // Negative when the edges are swapped: left 10 and right 4 give -6, and 6 after NormalizeRect().
  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  constexpr CSize Size() const { return CSize(Width(), Height()); }
  // Refers into the rectangle, so writing through it moves the left and top edges alone and
  // changes the size. The cast needs left and top to be neighbouring members in x, y order, as
  // RECT declares them.
  CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
  CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
  constexpr CPoint TopLeft() const { return CPoint(left, top); }
  constexpr CPoint BottomRight() const { return CPoint(right, bottom); }
  // Integer division drops the fraction toward zero: edges 0 and 5 give 2, edges -5 and 0 give -2.
  // The sum is formed first and has to fit in an int.
  constexpr CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

  // Empty: no area (width or height not positive). Null: all four edges zero.
  constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
  constexpr bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  // Left and top are inside, right and bottom are not, so of two rectangles side by side only one
  // holds a point on the shared edge, and an empty rectangle holds no point.
  constexpr bool PtInRect(const POINT& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  constexpr bool EqualRect(const RECT& r) const {
    return left == r.left && top == r.top && right == r.right && bottom == r.bottom;
  }

  void SetRect(int l, int t, int r, int b) {
    left = l;
    top = t;
    right = r;
    bottom = b;
  }
  void SetRectEmpty() { SetRect(0, 0, 0, 0); }
  void CopyRect(const RECT& r) { *static_cast<RECT*>(this) = r; }
  void OffsetRect(int dx, int dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
  }
  // Both coordinates are passed on by value before an edge changes, so p may be this rectangle's
  // own TopLeft(): r -= r.TopLeft() moves r to the origin.
  void OffsetRect(const POINT& p) { OffsetRect(p.x, p.y); }
  void OffsetRect(const SIZE& s) { OffsetRect(s.cx, s.cy); }
  // Width and height stay: moving (10, 10, 30, 20) to (0, 5) offsets it by (-10, -5) and gives (0,
  // 5, 20, 15).
  void MoveToXY(int x, int y) { OffsetRect(x - left, y - top); }
  // Opposite sides move apart, so the width grows by twice dx: (10, 10, 20, 20) inflated by (2, 3)
  // is (8, 7, 22, 23).
  void InflateRect(int dx, int dy) {
    left -= dx;
    right += dx;
    top -= dy;
    bottom += dy;
  }
  void InflateRect(int l, int t, int r, int b) {
    left -= l;
    top -= t;
    right += r;
    bottom += b;
  }
  // Nothing stops the sides from crossing: (0, 0, 10, 10) deflated by 6 each way becomes (6, 6, 4,
  // 4), which counts as empty.
  void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
  void NormalizeRect() {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
  }
  // The overlap of a and b; empty (all zero) and false when they do not overlap.
  bool IntersectRect(const RECT& a, const RECT& b) {
    // All four values are computed before SetRect() writes, so a or b may be this object, as
    // operator&= needs. Rectangles that only touch do not overlap: (0, 0, 10, 10) and (10, 0, 20,
    // 10) give left 10 and right 10.
    SetRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom));
    if (IsRectEmpty()) {
      SetRectEmpty();
      return false;
    }
    return true;
  }
  // The smallest rectangle holding both; an empty one does not count. False when both are empty.
  bool UnionRect(const RECT& a, const RECT& b) {
    // Tested first because an empty rectangle still has edges, and these would stretch the result.
    const bool aEmpty = CRect(a).IsRectEmpty();
    const bool bEmpty = CRect(b).IsRectEmpty();
    if (aEmpty && bEmpty) {
      SetRectEmpty();
      return false;
    }
    if (aEmpty) return CopyRect(b), true;
    if (bEmpty) return CopyRect(a), true;
    // The result can cover points that are in neither: (0, 0, 2, 2) and (8, 8, 10, 10) give (0, 0,
    // 10, 10).
    SetRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom));
    return true;
  }

  friend constexpr bool operator==(const CRect& a, const CRect& b) { return a.EqualRect(b); }
  CRect& operator&=(const RECT& r) {
    IntersectRect(*this, r);
    return *this;
  }
  CRect& operator|=(const RECT& r) {
    UnionRect(*this, r);
    return *this;
  }
  CRect& operator+=(const POINT& p) {
    OffsetRect(p);
    return *this;
  }
  CRect& operator-=(const POINT& p) {
    OffsetRect(-p.x, -p.y);
    return *this;
  }
  friend CRect operator&(const CRect& a, const RECT& b) {
    CRect r;
    r.IntersectRect(a, b);
    return r;
  }
  friend CRect operator|(const CRect& a, const RECT& b) {
    CRect r;
    r.UnionRect(a, b);
    return r;
  }
  friend CRect operator+(const CRect& a, const POINT& p) {
    CRect r(a);
    r.OffsetRect(p);
    return r;
  }
  friend CRect operator-(const CRect& a, const POINT& p) {
    CRect r(a);
    r.OffsetRect(-p.x, -p.y);
    return r;
  }
};
