// What the parts of the device-context library share: the object table, the context state and
// the clipped pixel writers every shape is drawn with.
#pragma once

#include <cstdint>

#include "vantor/gdi.h"

namespace vt::gdi {

struct Pen {
  int style = PS_SOLID;
  int width = 1;
  COLORREF colour = 0;
};

struct Brush {
  bool hollow = false;
  COLORREF colour = 0;
};

// The clip as inclusive-exclusive bounds, always inside the buffer.
struct Clip {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  bool Empty() const { return left >= right || top >= bottom; }
};

struct DeviceContext {
  std::uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;
  PixelFormat format = PixelFormat::XRGB8888;
  Clip clip;
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  POINT position{0, 0};
  COLORREF textColour = RGB(0, 0, 0);
  COLORREF bkColour = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  int fillMode = ALTERNATE;
};

// Object table. The lookups answer null for a handle that is not a live object of that kind.
DeviceContext* FindDC(HDC hdc);
const Pen* FindPen(HPEN pen);
const Brush* FindBrush(HBRUSH brush);
// The context's selected pen and brush (a context always has both).
const Pen& CurrentPen(const DeviceContext& dc);
const Brush& CurrentBrush(const DeviceContext& dc);

// Pixel writers, clipped to dc.clip. Spans are inclusive-exclusive [x0, x1).
void PutPixel(DeviceContext& dc, int x, int y, std::uint32_t pixel);
void FillSpan(DeviceContext& dc, int y, int x0, int x1, std::uint32_t pixel);
// A box in wide coordinates, so that callers may pass sums that overflow an int.
void FillBox(DeviceContext& dc, long long left, long long top, long long right, long long bottom,
             std::uint32_t pixel);
std::uint32_t ReadPixel(const DeviceContext& dc, int x, int y);  // x, y inside the buffer

// Lines in the pen's style: 1-pixel lines leave out their end point; wider ones are round-ended.
void DrawLine(DeviceContext& dc, const Pen& pen, POINT from, POINT to);

}  // namespace vt::gdi
