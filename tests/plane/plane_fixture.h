// The module under test, loaded by file name from the program's folder as the kernel loads it,
// with an engine initialised for a window on the headless desktop at 16 or 32 bits.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "test_support.h"
#include "vantor/backend.h"
#include "vantor/gdi.h"
#include "vantor/module_exports.h"
#include "vantor/platform.h"
#include "vantor/win32.h"

namespace plane_test {

std::string ModulePath();  // RELEASE_PlaneSurface.dll beside the test program

struct SurfaceDeleter {
  void operator()(ISURFACE* s) const {
    if (s) s->Release();
  }
};
using Surface = std::unique_ptr<ISURFACE, SurfaceDeleter>;

class PlaneTest : public vt::test::HeadlessTest, public ::testing::WithParamInterface<int> {
 public:
  void SetUp() override;
  void TearDown() override;

  int Bits() const { return GetParam(); }
  vt::PixelFormat Format() const { return Bits() == 16 ? vt::PixelFormat::RGB565 : vt::PixelFormat::XRGB8888; }
  std::uint32_t Raw(COLORREF c) const { return vt::gdi::ToPixel(c, Format()); }
  // The colour a surface of this format actually stores for c.
  COLORREF Stored(COLORREF c) const { return vt::gdi::FromPixel(Raw(c), Format()); }

  Surface Make(int w, int h, COLORREF fill = RGB(0, 0, 0));
  std::uint32_t Pixel(ISURFACE* s, int x, int y);  // raw; fails the test outside the surface
  COLORREF Colour(ISURFACE* s, int x, int y) { return vt::gdi::FromPixel(Pixel(s, x, y), Format()); }
  // Every pixel a distinct colour, exact in both formats.
  static COLORREF Pattern(int x, int y) { return RGB((x * 24) & 0xF8, (y * 24) & 0xF8, 0x80); }
  Surface MakePattern(int w, int h);

  HMODULE module_ = nullptr;
  IENGINE* engine_ = nullptr;
  HWND window_ = nullptr;
  static constexpr int kScreenW = 64;
  static constexpr int kScreenH = 48;
};

// Channels within tolerance (blends round differently by a step in 16 bits).
::testing::AssertionResult Near(COLORREF want, COLORREF got, int tolerance);

}  // namespace plane_test
