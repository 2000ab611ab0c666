// Lines. A 1-pixel line steps along its major axis and leaves out its end point, so that joined
// lines touch without drawing a vertex twice. A wider line is the set of pixel centres within
// half the width of the segment (round ends), filled row by row. Both are clipped by arithmetic,
// not by visiting the pixels outside, so a line millions of pixels long costs no more than the
// part of it that shows.
#include <algorithm>
#include <cmath>
#include <limits>

#include "gdi_internal.h"

namespace vt::gdi {
namespace {

using Wide = __int128;  // 2 * step * delta of two 32-bit coordinates does not fit 64 bits

// The first i in [lo, hi] where a monotone (false, then true) test holds; hi + 1 when none does.
template <typename Test>
long long FirstTrue(long long lo, long long hi, Test test) {
  long long end = hi + 1;
  while (lo < end) {
    const long long mid = lo + (end - lo) / 2;
    if (test(mid)) end = mid; else lo = mid + 1;
  }
  return lo;
}

long long FloorDiv(Wide num, Wide den) {  // den > 0
  Wide q = num / den;
  if (num % den != 0 && num < 0) --q;
  return static_cast<long long>(q);
}

bool DashOn(int style, long long step) {
  switch (style) {
    case PS_DASH: return step % 16 < 12;
    case PS_DOT: return step % 4 < 2;
    default: return true;
  }
}

void ThinLine(DeviceContext& dc, const Pen& pen, POINT from, POINT to) {
  const long long dx = static_cast<long long>(to.x) - from.x;
  const long long dy = static_cast<long long>(to.y) - from.y;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const long long steps = xMajor ? std::llabs(dx) : std::llabs(dy);
  if (steps == 0 || dc.clip.Empty()) return;

  const long long major0 = xMajor ? from.x : from.y;
  const long long minor0 = xMajor ? from.y : from.x;
  const long long majorDir = (xMajor ? dx : dy) > 0 ? 1 : -1;
  const long long minorDelta = xMajor ? dy : dx;
  const long long majorLo = xMajor ? dc.clip.left : dc.clip.top;
  const long long majorHi = (xMajor ? dc.clip.right : dc.clip.bottom) - 1;
  const long long minorLo = xMajor ? dc.clip.top : dc.clip.left;
  const long long minorHi = (xMajor ? dc.clip.bottom : dc.clip.right) - 1;

  // Minor coordinate of step i: the ideal line rounded to the nearest pixel.
  auto minorAt = [&](long long i) {
    return minor0 + FloorDiv(Wide{2} * i * minorDelta + steps, Wide{2} * steps);
  };

  // Steps whose major coordinate lies in the clip.
  long long first = 0, last = steps - 1;
  if (majorDir > 0) {
    first = std::max(first, majorLo - major0);
    last = std::min(last, majorHi - major0);
  } else {
    first = std::max(first, major0 - majorHi);
    last = std::min(last, major0 - majorLo);
  }
  if (first > last) return;
  // Of those, the ones whose minor coordinate lies in it too (it moves one way only).
  if (minorDelta >= 0) {
    first = FirstTrue(first, last, [&](long long i) { return minorAt(i) >= minorLo; });
    last = FirstTrue(first, last, [&](long long i) { return minorAt(i) > minorHi; }) - 1;
  } else {
    first = FirstTrue(first, last, [&](long long i) { return minorAt(i) <= minorHi; });
    last = FirstTrue(first, last, [&](long long i) { return minorAt(i) < minorLo; }) - 1;
  }

  const std::uint32_t pixel = ToPixel(pen.colour, dc.format);
  for (long long i = first; i <= last; ++i) {
    if (!DashOn(pen.style, i)) continue;
    const auto major = static_cast<int>(major0 + majorDir * i);
    const auto minor = static_cast<int>(minorAt(i));
    if (xMajor) PutPixel(dc, major, minor, pixel); else PutPixel(dc, minor, major, pixel);
  }
}

struct Range {
  double lo = std::numeric_limits<double>::infinity();
  double hi = -std::numeric_limits<double>::infinity();
  bool Empty() const { return lo > hi; }
  void Join(Range other) {
    if (other.Empty()) return;
    lo = std::min(lo, other.lo);
    hi = std::max(hi, other.hi);
  }
  static Range Meet(Range a, Range b) { return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)}; }
};

// The t where coef * t lies in [lo, hi].
Range Solve(double coef, double lo, double hi) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  if (coef > 0) return {lo / coef, hi / coef};
  if (coef < 0) return {hi / coef, lo / coef};
  return lo <= 0 && 0 <= hi ? Range{-inf, inf} : Range{};
}

// Where row y crosses the disc of radius r around (cx, cy).
Range DiscRow(double cx, double cy, double r, double y) {
  const double h = r * r - (y - cy) * (y - cy);
  if (h < 0) return {};
  const double half = std::sqrt(h);
  return {cx - half, cx + half};
}

void WideLine(DeviceContext& dc, const Pen& pen, POINT from, POINT to) {
  const double r = pen.width / 2.0;
  // An even width cannot centre on a pixel: it takes the extra row above and column left.
  const double shift = pen.width % 2 == 0 ? -0.5 : 0.0;
  const double ax = from.x + shift, ay = from.y + shift;
  const double bx = to.x + shift, by = to.y + shift;
  const double dx = bx - ax, dy = by - ay;
  const double length = std::hypot(dx, dy);

  const double top = std::clamp<double>(std::ceil(std::min(ay, by) - r), dc.clip.top,
                                        dc.clip.bottom);
  const double bottom = std::clamp<double>(std::floor(std::max(ay, by) + r), dc.clip.top - 1,
                                           dc.clip.bottom - 1);
  const std::uint32_t pixel = ToPixel(pen.colour, dc.format);
  for (int y = static_cast<int>(top); y <= bottom; ++y) {
    Range span = DiscRow(ax, ay, r, y);
    span.Join(DiscRow(bx, by, r, y));
    if (length > 0) {
      // The band between the end discs: within r of the line, between the perpendiculars.
      const double ry = y - ay;
      const Range across = Solve(dy, ry * dx - r * length, ry * dx + r * length);
      const Range along = Solve(dx, -ry * dy, length * length - ry * dy);
      Range band = Range::Meet(across, along);
      if (!band.Empty()) span.Join({ax + band.lo, ax + band.hi});
    }
    if (span.Empty()) continue;
    const double lo = std::max<double>(std::ceil(span.lo), dc.clip.left);
    const double hi = std::min<double>(std::floor(span.hi), dc.clip.right - 1);
    if (lo <= hi) FillSpan(dc, y, static_cast<int>(lo), static_cast<int>(hi) + 1, pixel);
  }
}

}  // namespace

void DrawLine(DeviceContext& dc, const Pen& pen, POINT from, POINT to) {
  if (pen.style == PS_NULL) return;
  if (pen.width > 1) WideLine(dc, pen, from, to); else ThinLine(dc, pen, from, to);
}

}  // namespace vt::gdi

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
  vt::gdi::DeviceContext* dc = vt::gdi::FindDC(hdc);
  if (dc == nullptr) return FALSE;
  if (previous != nullptr) *previous = dc->position;
  dc->position = POINT{x, y};
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT position) {
  vt::gdi::DeviceContext* dc = vt::gdi::FindDC(hdc);
  if (dc == nullptr || position == nullptr) return FALSE;
  *position = dc->position;
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  vt::gdi::DeviceContext* dc = vt::gdi::FindDC(hdc);
  if (dc == nullptr) return FALSE;
  const POINT to{x, y};
  vt::gdi::DrawLine(*dc, vt::gdi::CurrentPen(*dc), dc->position, to);
  dc->position = to;
  return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
  vt::gdi::DeviceContext* dc = vt::gdi::FindDC(hdc);
  if (dc == nullptr || points == nullptr || count < 2) return FALSE;
  const vt::gdi::Pen& pen = vt::gdi::CurrentPen(*dc);
  for (int i = 1; i < count; ++i) vt::gdi::DrawLine(*dc, pen, points[i - 1], points[i]);
  return TRUE;
}
