/*
 * Builds and takes down what each plane test stands on: the module, an engine from its factory,
 * and a visible window the engine is initialised for. SetUp acquires these in order, since each
 * step needs the one before, and TearDown gives back the engine before the headless base goes. The
 * helpers then make surfaces through that engine and read them back one pixel at a time.
 */
#include "plane_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace plane_test {

namespace {

LRESULT TestWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

// Built from the executable's own path, so the tests find the module whatever the working
// directory is.
std::string ModulePath() {
  return (std::filesystem::path(vt::ExecutablePath()).parent_path() / "RELEASE_PlaneSurface.dll").string();
}

void PlaneTest::SetUp() {
  HeadlessTest::SetUp();
  module_ = LoadLibraryA(ModulePath().c_str());
  ASSERT_NE(module_, nullptr) << ModulePath() << ": " << vt::LastModuleError();
  auto create = reinterpret_cast<CreateEngineFunction>(GetProcAddress(module_, kCreateEngineExport));
  ASSERT_NE(create, nullptr);
  engine_ = create();
  ASSERT_NE(engine_, nullptr);
  WNDCLASSA wc{};
  wc.lpfnWndProc = TestWindowProc;
  wc.lpszClassName = "PlaneTestWindow";
  // The result is not checked, as each test registers the same name again; the check on the window
  // below catches a class that is really missing.
  RegisterClassA(&wc);
  window_ = CreateWindowExA(0, "PlaneTestWindow", "plane", WS_POPUP | WS_VISIBLE, 0, 0, kScreenW, kScreenH, nullptr,
                            nullptr, nullptr, nullptr);
  ASSERT_NE(window_, nullptr);
  ASSERT_TRUE(engine_->Initialize(kScreenW, kScreenH, Bits(), true, window_));
}

void PlaneTest::TearDown() {
  // The engine is null here if SetUp stopped early, since TearDown still runs then, or if the test
  // released it itself and cleared the pointer.
  if (engine_) engine_->Release();
  engine_ = nullptr;
  HeadlessTest::TearDown();
  // The module stays loaded: surfaces of a test may still be released after the engine.
}

Surface PlaneTest::Make(int w, int h, COLORREF fill) {
  ISURFACE* s = nullptr;
  EXPECT_TRUE(engine_->CreateSurface(&s));
  // Ownership passes to the smart pointer at once, so every return below releases the surface. The
  // result is null if the engine gave none.
  Surface surface(s);
  if (!s) return surface;
  EXPECT_TRUE(s->Create(w, h));
  RECT all{0, 0, w, h};
  s->DrawRect(&all, fill, fill);
  return surface;
}

Surface PlaneTest::MakePattern(int w, int h) {
  Surface s = Make(w, h);
  std::vector<MvColorPoint> points;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const COLORREF c = Pattern(x, y);
      points.push_back(MvColorPoint{GetRValue(c), GetGValue(c), GetBValue(c), x, y});
    }
  }
  EXPECT_TRUE(s->SetPixels(points.data(), static_cast<unsigned>(points.size())));
  return s;
}

std::uint32_t PlaneTest::Pixel(ISURFACE* s, int x, int y) {
  // Right and bottom are exclusive, so this covers exactly one pixel.
  RECT r{x, y, x + 1, y + 1};
  MvPixel p{};
  EXPECT_TRUE(s->GetPixels(&r, &p)) << "pixel " << x << "," << y;
  return p.raw;
}

::testing::AssertionResult Near(COLORREF want, COLORREF got, int tolerance) {
  const int d[] = {std::abs(GetRValue(want) - GetRValue(got)), std::abs(GetGValue(want) - GetGValue(got)),
                   std::abs(GetBValue(want) - GetBValue(got))};
  for (int v : d) {
    if (v > tolerance) {
      // A COLORREF keeps red in its low byte, so pure red prints as 0xff.
      return ::testing::AssertionFailure() << std::hex << "want 0x" << want << " got 0x" << got;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace plane_test
