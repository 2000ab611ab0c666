// PresentFrame: a backend's frame checked and handed to the driver for a window's client area;
// with the redraw view on, a tinted copy of it.
#include <algorithm>
#include <cstring>
#include <vector>

#include "recorded_run.h"
#include "vantor/platform.h"
#include "window_internal.h"

namespace vt {

namespace {

std::vector<RECT> gTints;
std::vector<std::uint8_t> gTinted;  // the copy shown, kept for the next frame
std::vector<std::uint8_t> gMarked;  // a byte per pixel: inside a rectangle

// Half way to magenta, in either format.
void TintRow(std::uint8_t* row, int from, int to, PixelFormat format) {
  if (format == PixelFormat::XRGB8888) {
    for (int x = from; x < to; ++x) {
      std::uint32_t p;
      std::memcpy(&p, row + x * 4, 4);
      p = ((p >> 1) & 0x007F7F7Fu) + 0x00800080u;
      std::memcpy(row + x * 4, &p, 4);
    }
    return;
  }
  for (int x = from; x < to; ++x) {
    std::uint16_t p;
    std::memcpy(&p, row + x * 2, 2);
    p = static_cast<std::uint16_t>(((p >> 1) & 0x7BEFu) + 0x8010u);  // 5-6-5: each channel halved
    std::memcpy(row + x * 2, &p, 2);
  }
}

// Each pixel inside any of the rectangles is tinted once, however many cover it.
FrameView Tinted(const FrameView& frame) {
  const auto rows = static_cast<std::size_t>(frame.height);
  const auto columns = static_cast<std::size_t>(frame.width);
  gTinted.resize(static_cast<std::size_t>(frame.pitch) * rows);
  std::memcpy(gTinted.data(), frame.pixels, gTinted.size());
  gMarked.assign(rows * columns, 0);
  for (const RECT& r : gTints) {
    const int left = std::max<int>(r.left, 0);
    const int right = std::min<int>(r.right, frame.width);
    for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, frame.height) && left < right; ++y) {
      std::fill_n(gMarked.begin() + static_cast<std::ptrdiff_t>(y * columns + left), right - left, 1);
    }
  }
  for (std::size_t y = 0; y < rows; ++y) {
    const std::uint8_t* marks = gMarked.data() + y * columns;
    std::uint8_t* row = gTinted.data() + y * static_cast<std::size_t>(frame.pitch);
    for (int x = 0; x < frame.width;) {
      if (!marks[x]) {
        ++x;
        continue;
      }
      int end = x;
      while (end < frame.width && marks[end]) ++end;
      TintRow(row, x, end, frame.format);
      x = end;
    }
  }
  FrameView copy = frame;
  copy.pixels = gTinted.data();
  return copy;
}

}  // namespace

void TintWhenPresenting(const RECT* rects, std::size_t count) { gTints.assign(rects, rects + (rects ? count : 0)); }

bool PresentFrame(HWND hwnd, const FrameView& frame) {
  if (!core::FindOrFail(hwnd)) return false;
  if (!ValidFrame(frame)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  run::Present(CurrentDriver(), hwnd, gTints.empty() ? frame : Tinted(frame));
  return true;
}

}  // namespace vt
