/*
 * Starts and stops the two rendering backends that the depth tests compare. Each module is loaded
 * by name and asked for its engine, which then gets a window and a primary surface joined to a
 * back buffer; further surfaces come from that same engine. A comparison draws one scene into each
 * back buffer, flips both, and measures how far apart the frames recorded by the headless desktop
 * are. StartBoth has to run before a test uses an engine, and stopping releases the flipping pair
 * before the engine that made it.
 */
#include "depth_fixture.h"

#include <algorithm>
#include <cstdlib>

#include "vantor/gl_context.h"
#include "vantor/module_exports.h"
#include "vantor/platform.h"

namespace depth_test {

std::string EngineDir() { return VT_ENGINE_DIR; }

Surface Backend::Make(int w, int h) {
  ISURFACE* s = nullptr;
  EXPECT_TRUE(engine->CreateSurface(&s));
  // Ownership is taken before Create can fail, so a surface whose Create fails is still released.
  Surface surface(s);
  if (s) {
    EXPECT_TRUE(s->Create(w, h));
  }
  return surface;
}

Surface Backend::Pattern(int w, int h, int seed) {
  Surface s = Make(w, h);
  std::vector<MvColorPoint> points;
  points.reserve(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // The factors give multiples of 8, so after wrapping at 256 each channel fits the five or
      // six bits of a 16-bit pixel. For x = 10 and seed = 1, red is 11 * 24 = 264, which the mask
      // brings down to 8.
      const auto r = static_cast<std::uint8_t>(((x + seed) * 24) & 0xF8);
      const auto g = static_cast<std::uint8_t>((y * 24 + seed * 8) & 0xFC);
      const auto b = static_cast<std::uint8_t>(((x ^ y) * 40) & 0xF8);
      points.push_back(MvColorPoint{r, g, b, x, y});
    }
  }
  EXPECT_TRUE(s->SetPixels(points.data(), static_cast<unsigned>(points.size())));
  return s;
}

int LargestDifference(const vt::headless::Frame& a, const vt::headless::Frame& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  int largest = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    const std::uint32_t p = a.pixels[i], q = b.pixels[i];
    // Shifts 0, 8 and 16 visit the three colour bytes and leave the top byte out. The casts to int
    // let a difference go below zero before abs.
    for (int shift = 0; shift < 24; shift += 8) {
      largest = std::max(largest, std::abs(static_cast<int>((p >> shift) & 255) - static_cast<int>((q >> shift) & 255)));
    }
  }
  return largest;
}

namespace {

LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

void Start(Backend& b, int width, int height, int bits) {
  b.handle = LoadLibraryA((EngineDir() + "/" + b.module).c_str());
  ASSERT_NE(b.handle, nullptr) << b.module << ": " << vt::LastModuleError();
  auto create = reinterpret_cast<CreateEngineFunction>(GetProcAddress(b.handle, kCreateEngineExport));
  ASSERT_NE(create, nullptr);
  b.engine = create();
  ASSERT_NE(b.engine, nullptr);
  WNDCLASSA wc{};
  wc.lpfnWndProc = WindowProc;
  wc.lpszClassName = "DepthTestWindow";
  // Both backends come through here with the same class name. The result is ignored because the
  // class from the first call serves the second window too.
  RegisterClassA(&wc);
  b.window = CreateWindowExA(0, "DepthTestWindow", b.module, WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                             nullptr, nullptr, nullptr);
  ASSERT_NE(b.window, nullptr);
  ASSERT_TRUE(b.engine->Initialize(width, height, bits, true, b.window)) << b.module << ": " << vt::LastWarning();
  b.primary = b.Make(width, height);
  b.back = b.Make(width, height);
  ASSERT_TRUE(b.primary->CreatePrimary(b.back.get()));
}

void Stop(Backend& b) {
  b.primary.reset();
  b.back.reset();
  if (b.engine) b.engine->Release();
  b.engine = nullptr;
  // The modules stay loaded: a test's surfaces may still be released after its engine.
}

}  // namespace

void DepthTest::SetUp() {
  HeadlessTest::SetUp();
  // A ban on GL contexts is lifted before and after each test, so that it cannot carry over into
  // the next one.
  vt::gl::ForbidContexts(false);
}

void DepthTest::TearDown() {
  Stop(plane);
  Stop(depth);
  vt::gl::ForbidContexts(false);
  HeadlessTest::TearDown();
}

void DepthTest::StartBoth(int w, int h, int bits) {
  width = w;
  height = h;
  Start(plane, w, h, bits);
  Start(depth, w, h, bits);
}

int DepthTest::Compare(const std::function<void(Backend&)>& draw) {
  for (Backend* b : {&plane, &depth}) {
    RECT all{0, 0, width, height};
    // Starting from black keeps remains of an earlier scene out of the comparison.
    b->back->DrawRect(&all, RGB(0, 0, 0), RGB(0, 0, 0));
    draw(*b);
    EXPECT_TRUE(b->primary->Flip()) << b->module;
  }
  // Frames are looked up by window, which keeps the two backends apart although they present one
  // after the other.
  const vt::headless::Frame* p = vt::headless::LastFrame(plane.window);
  const vt::headless::Frame* d = vt::headless::LastFrame(depth.window);
  if (!p || !d) return -1;
  return LargestDifference(*p, *d);
}

}  // namespace depth_test
