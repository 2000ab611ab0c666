// Filled shapes and single pixels: Rectangle, FillRect, Ellipse, Polygon, SetPixel, GetPixel.
// Pixel centres sit on integer coordinates; shapes take the pixels whose centres they cover.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "gdi_internal.h"

namespace vt::gdi {
namespace {

// Orders a box's corners the way round Win32 accepts them.
void Normalise(int& left, int& top, int& right, int& bottom) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
}

// The rectangle's frame for a pen of width w, centred on the outline through the pixels
// l..r-1, t..b-1, and the brush inside it.
void DrawBoxFrame(DeviceContext& dc, const Pen& pen, const Brush& brush, long long l, long long t,
                  long long r, long long b) {
  const long long w = pen.width;
  const long long outL = l - w / 2, outT = t - w / 2;
  const long long outR = r + (w - 1 - w / 2), outB = b + (w - 1 - w / 2);
  const long long inL = outL + w, inT = outT + w, inR = outR - w, inB = outB - w;
  if (!brush.hollow && inL < inR && inT < inB) {
    FillBox(dc, inL, inT, inR, inB, ToPixel(brush.colour, dc.format));
  }
  if (pen.style != PS_SOLID && pen.width == 1) {
    // Dashes follow the outline round, so the frame is drawn as four joined lines.
    const POINT corners[] = {{static_cast<LONG>(l), static_cast<LONG>(t)},
                             {static_cast<LONG>(r - 1), static_cast<LONG>(t)},
                             {static_cast<LONG>(r - 1), static_cast<LONG>(b - 1)},
                             {static_cast<LONG>(l), static_cast<LONG>(b - 1)}};
    for (int i = 0; i < 4; ++i) DrawLine(dc, pen, corners[i], corners[(i + 1) % 4]);
    return;
  }
  const std::uint32_t pixel = ToPixel(pen.colour, dc.format);
  const long long midT = std::min(inT, outB), midB = std::max(inB, midT);
  FillBox(dc, outL, outT, outR, midT, pixel);
  FillBox(dc, outL, midB, outR, outB, pixel);
  FillBox(dc, outL, midT, std::min(inL, outR), midB, pixel);
  FillBox(dc, std::max(inR, inL), midT, outR, midB, pixel);
}

// Pixels x with lo <= x <= hi, clamped into the clip so that the conversion to int is safe.
void FillSpanReal(DeviceContext& dc, int y, double lo, double hi, std::uint32_t pixel) {
  lo = std::max<double>(std::ceil(lo), dc.clip.left);
  hi = std::min<double>(std::floor(hi), dc.clip.right - 1);
  if (lo <= hi) FillSpan(dc, y, static_cast<int>(lo), static_cast<int>(hi) + 1, pixel);
}

// Half the width of an ellipse with semi-axes (a, b) at height dy from its centre; negative
// where the row misses it.
double EllipseHalfWidth(double a, double b, double dy) {
  if (a <= 0 || b <= 0) return -1;
  const double t = 1 - (dy / b) * (dy / b);
  return t < 0 ? -1 : a * std::sqrt(t);
}

struct Crossing {
  double x;
  int direction;
};

// Where row y crosses the polygon's edges; an edge holds its upper end, not its lower one.
void RowCrossings(const POINT* points, int count, int y, std::vector<Crossing>& out) {
  out.clear();
  for (int i = 0; i < count; ++i) {
    const POINT& a = points[i];
    const POINT& b = points[(i + 1) % count];
    if (a.y == b.y) continue;
    const bool down = b.y > a.y;
    const LONG top = down ? a.y : b.y, bottom = down ? b.y : a.y;
    if (y < top || y >= bottom) continue;
    const double x = a.x + (static_cast<double>(y) - a.y) * (static_cast<double>(b.x) - a.x) /
                               (static_cast<double>(b.y) - a.y);
    out.push_back({x, down ? 1 : -1});
  }
  std::sort(out.begin(), out.end(), [](const Crossing& p, const Crossing& q) { return p.x < q.x; });
}

void FillPolygon(DeviceContext& dc, const POINT* points, int count, int mode, std::uint32_t pixel) {
  LONG minY = points[0].y, maxY = points[0].y;
  for (int i = 1; i < count; ++i) {
    minY = std::min(minY, points[i].y);
    maxY = std::max(maxY, points[i].y);
  }
  const int top = std::max<int>(minY, dc.clip.top);
  const int bottom = std::min<int>(maxY, dc.clip.bottom);  // the lowest row is an edge's end
  std::vector<Crossing> crossings;
  for (int y = top; y < bottom; ++y) {
    RowCrossings(points, count, y, crossings);
    int winding = 0;
    for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
      winding += mode == WINDING ? crossings[i].direction : 1;
      const bool inside = mode == WINDING ? winding != 0 : winding % 2 == 1;
      // A pixel is inside when its centre is at or right of the left crossing and left of the
      // right one.
      if (inside) FillSpanReal(dc, y, crossings[i].x, std::ceil(crossings[i + 1].x) - 1, pixel);
    }
  }
}

}  // namespace
}  // namespace vt::gdi

using vt::gdi::DeviceContext;
using vt::gdi::FindDC;

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext* dc = FindDC(hdc);
  if (dc == nullptr) return FALSE;
  vt::gdi::Normalise(left, top, right, bottom);
  const vt::gdi::Pen& pen = vt::gdi::CurrentPen(*dc);
  const vt::gdi::Brush& brush = vt::gdi::CurrentBrush(*dc);
  if (pen.style == PS_NULL) {
    if (!brush.hollow) {
      vt::gdi::FillBox(*dc, left, top, right - 1LL, bottom - 1LL,
                       vt::gdi::ToPixel(brush.colour, dc->format));
    }
    return TRUE;
  }
  if (left < right && top < bottom) {
    vt::gdi::DrawBoxFrame(*dc, pen, brush, left, top, right, bottom);
  }
  return TRUE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  DeviceContext* dc = FindDC(hdc);
  const vt::gdi::Brush* fill = vt::gdi::FindBrush(brush);
  if (dc == nullptr || rect == nullptr || fill == nullptr) return FALSE;
  if (!fill->hollow) {
    vt::gdi::FillBox(*dc, rect->left, rect->top, rect->right, rect->bottom,
                     vt::gdi::ToPixel(fill->colour, dc->format));
  }
  return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext* dc = FindDC(hdc);
  if (dc == nullptr) return FALSE;
  vt::gdi::Normalise(left, top, right, bottom);
  const vt::gdi::Pen& pen = vt::gdi::CurrentPen(*dc);
  const vt::gdi::Brush& brush = vt::gdi::CurrentBrush(*dc);
  const bool outlined = pen.style != PS_NULL;
  // Like Rectangle, a null pen takes the right and bottom edge away from the filled area.
  const double trim = outlined ? 0.0 : 1.0;
  const double l = left, t = top, r = right - trim, b = bottom - trim;
  const double cx = (l + r - 1) / 2, cy = (t + b - 1) / 2;
  const double penWidth = outlined ? pen.width : 0;
  const double outerA = (r - l) / 2 + (penWidth > 1 ? (penWidth - 1) / 2 : 0);
  const double outerB = (b - t) / 2 + (penWidth > 1 ? (penWidth - 1) / 2 : 0);
  const double innerA = outerA - penWidth, innerB = outerB - penWidth;
  if (outerA <= 0 || outerB <= 0) return TRUE;

  const std::uint32_t penPixel = vt::gdi::ToPixel(pen.colour, dc->format);
  const std::uint32_t brushPixel = vt::gdi::ToPixel(brush.colour, dc->format);
  const auto rowTop = static_cast<int>(
      std::clamp<double>(std::ceil(cy - outerB), dc->clip.top, dc->clip.bottom));
  const auto rowBottom = static_cast<int>(
      std::clamp<double>(std::floor(cy + outerB), dc->clip.top - 1, dc->clip.bottom - 1));
  for (int y = rowTop; y <= rowBottom; ++y) {
    const double outer = vt::gdi::EllipseHalfWidth(outerA, outerB, y - cy);
    if (outer < 0) continue;
    if (!outlined) {
      if (!brush.hollow) vt::gdi::FillSpanReal(*dc, y, cx - outer, cx + outer, brushPixel);
      continue;
    }
    const double inner = vt::gdi::EllipseHalfWidth(innerA, innerB, y - cy);
    if (inner <= 0) {
      vt::gdi::FillSpanReal(*dc, y, cx - outer, cx + outer, penPixel);
      continue;
    }
    // Inside means strictly within the inner curve; the rest of the outer span is the outline.
    const double innerLo = std::floor(cx - inner) + 1, innerHi = std::ceil(cx + inner) - 1;
    if (!brush.hollow) vt::gdi::FillSpanReal(*dc, y, innerLo, innerHi, brushPixel);
    vt::gdi::FillSpanReal(*dc, y, cx - outer, innerLo - 1, penPixel);
    vt::gdi::FillSpanReal(*dc, y, innerHi + 1, cx + outer, penPixel);
  }
  return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
  DeviceContext* dc = FindDC(hdc);
  if (dc == nullptr || points == nullptr || count < 2) return FALSE;
  const vt::gdi::Pen& pen = vt::gdi::CurrentPen(*dc);
  const vt::gdi::Brush& brush = vt::gdi::CurrentBrush(*dc);
  if (!brush.hollow) {
    vt::gdi::FillPolygon(*dc, points, count, dc->fillMode,
                         vt::gdi::ToPixel(brush.colour, dc->format));
  }
  for (int i = 0; i < count; ++i) vt::gdi::DrawLine(*dc, pen, points[i], points[(i + 1) % count]);
  return TRUE;
}

int SetPolyFillMode(HDC hdc, int mode) {
  DeviceContext* dc = FindDC(hdc);
  if (dc == nullptr || (mode != ALTERNATE && mode != WINDING)) return 0;
  return std::exchange(dc->fillMode, mode);
}

int GetPolyFillMode(HDC hdc) {
  DeviceContext* dc = FindDC(hdc);
  return dc != nullptr ? dc->fillMode : 0;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour) {
  DeviceContext* dc = FindDC(hdc);
  if (dc == nullptr || !dc->clip.Contains(x, y)) return CLR_INVALID;
  const std::uint32_t pixel = vt::gdi::ToPixel(colour, dc->format);
  vt::gdi::PutPixel(*dc, x, y, pixel);
  return vt::gdi::FromPixel(pixel, dc->format);
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF colour) {
  return SetPixel(hdc, x, y, colour) != CLR_INVALID ? TRUE : FALSE;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  DeviceContext* dc = FindDC(hdc);
  if (dc == nullptr || !dc->clip.Contains(x, y)) return CLR_INVALID;
  return vt::gdi::FromPixel(vt::gdi::ReadPixel(*dc, x, y), dc->format);
}
