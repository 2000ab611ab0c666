// The depth engine on its own: what it reports of itself, loss (a display-mode change, a lost
// context) and restore against the 2D backend, and presentation scaled to a window of another size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "depth_fixture.h"
#include "vantor/headless.h"
#include "vantor/platform.h"

namespace depth_test {
namespace {

// The parameter is the colour depth in bits that StartBoth passes to both engines.
class EngineTest : public DepthTest, public ::testing::WithParamInterface<int> {};

TEST_P(EngineTest, NamesItsRendererAndAnswersVideoMemoryAsTheDriverDoes) {
  StartBoth(64, 48, GetParam());
  const std::string version = depth.engine->GetVersionString();
  // A search limited to position 0 can only match at the start, so this tests for a prefix.
  EXPECT_EQ(version.rfind("Vantor Depth 3D renderer", 0), 0u) << version;
  EXPECT_NE(version.find("OpenGL ES"), std::string::npos) << version;
  // The 7 is a marker: if the query is refused, total must still hold it.
  std::uint32_t total = 7, free = 7;
  if (!depth.engine->GetVideoMemory(&total, &free)) {
    EXPECT_EQ(total, 7u) << "nothing is made up where the driver reports nothing";
  } else {
    EXPECT_LE(free, total);
  }
}

// A mode change takes the surfaces of both backends. A lost context is brought about in the depth
// engine alone, so the checks below pass over the 2D backend in that case.
enum class Cause { ModeChange, LostContext };

using LoseFn = bool (*)(IENGINE*);

// Every surface lost, restored with its key and alpha, reloaded and drawn as the 2D backend draws.
TEST_P(EngineTest, LossLosesEverySurfaceAndRestoreRebuildsThem) {
  StartBoth(64, 48, GetParam());
  // The function that drops the context is an export of the depth module and not a method of
  // IENGINE, so it is fetched by name and cast to its signature.
  auto lose = reinterpret_cast<LoseFn>(GetProcAddress(depth.handle, "vt_depth_lose_context"));
  ASSERT_NE(lose, nullptr);
  // Both causes run on the same pair of engines. The second pass therefore starts from a primary
  // and back buffer that have already been lost and restored once.
  for (Cause cause : {Cause::ModeChange, Cause::LostContext}) {
    SCOPED_TRACE(cause == Cause::ModeChange ? "mode change" : "lost context");
    Surface ps = plane.Pattern(20, 20, 1), ds = depth.Pattern(20, 20, 1);
    // Key and alpha are set before the loss, so that HasColorKey after Restore shows the key was
    // kept and not set anew.
    for (ISURFACE* s : {ps.get(), ds.get()}) {
      s->SetColorKey(RGB(0, 0, 0x80));
      s->SetAlpha(60);
    }
    if (cause == Cause::ModeChange) {
      DEVMODEA mode = vt::test::ModeOf(800, 600, 32);
      ASSERT_EQ(ChangeDisplaySettingsA(&mode, 0), DISP_CHANGE_SUCCESSFUL);
    } else {
      ASSERT_TRUE(lose(depth.engine));
    }
    for (Backend* b : {&plane, &depth}) {
      if (cause == Cause::LostContext && b == &plane) continue;
      ISURFACE* s = b == &plane ? ps.get() : ds.get();
      EXPECT_TRUE(s->IsLost()) << b->module;
      EXPECT_TRUE(b->primary->IsLost()) << b->module;
      EXPECT_TRUE(b->back->IsLost()) << b->module;
      RECT r{0, 0, 1, 1};
      MvPixel p{};
      EXPECT_FALSE(s->GetPixels(&r, &p)) << "nothing is read from a lost surface";
    }
    // A null mode returns the desktop to its default settings. This comes before the Restore
    // calls, which then run in the display mode the engines were started in.
    if (cause == Cause::ModeChange) ChangeDisplaySettingsA(nullptr, 0);
    for (Backend* b : {&plane, &depth}) {
      if (cause == Cause::LostContext && b == &plane) continue;
      ISURFACE* s = b == &plane ? ps.get() : ds.get();
      for (ISURFACE* each : {s, b->primary.get(), b->back.get()}) EXPECT_TRUE(each->Restore()) << b->module;
      EXPECT_FALSE(s->IsLost());
      EXPECT_TRUE(s->HasColorKey());
    }
    // Contents come back from the game; drawn again they give the 2D backend's frame.
    ps = plane.Pattern(20, 20, 1);
    ds = depth.Pattern(20, 20, 1);
    // The new pattern surfaces have replaced the restored ones, and the key and alpha went with
    // the old objects, so both are set again before drawing.
    for (ISURFACE* s : {ps.get(), ds.get()}) {
      s->SetColorKey(RGB(0, 0, 0x80));
      s->SetAlpha(60);
    }
    // Zero demands identical frames, which is possible because the pattern's colours survive 16
    // bits without rounding. The restored primary and back buffer are what this frame passes
    // through.
    EXPECT_EQ(Compare([&](Backend& b) {
                ISURFACE* s = &b == &plane ? ps.get() : ds.get();
                b.back->BltFast(s, 5, 5, nullptr);
                b.back->BltFast(s, 30, 20, nullptr);
              }),
              0);
  }
}

INSTANTIATE_TEST_SUITE_P(Bits, EngineTest, ::testing::Values(16, 32),
                         [](const auto& info) { return std::to_string(info.param) + "bits"; });

// A window of another size than the picture shows it scaled with the aspect kept, black bars
// beside it: nearest neighbour, or linear when asked.
struct ScaleCase {
  const char* name;
  bool linear;
  // The window's size in pixels; the picture itself stays at 64 x 48 in each case.
  int windowW, windowH;
};

class PresentTest : public DepthTest, public ::testing::WithParamInterface<ScaleCase> {
 protected:
  void TearDown() override {
    // The environment belongs to the whole process, so without this a linear case would change the
    // filter of the nearest cases after it.
    unsetenv("VANTOR_PRESENT_FILTER");
    DepthTest::TearDown();
  }
};

TEST_P(PresentTest, ScalesToTheWindowKeepingTheAspect) {
  const ScaleCase& c = GetParam();
  // Set before the engines start, so the choice is already in place whenever the filter is read.
  if (c.linear) setenv("VANTOR_PRESENT_FILTER", "linear", 1);
  StartBoth(64, 48, 32);
  // The window changes size only after the engine was initialised for 64 x 48, and this is what
  // makes the flip scale.
  ASSERT_TRUE(MoveWindow(depth.window, 0, 0, c.windowW, c.windowH, FALSE));  // a popup: all client area
  // Left half red, right half blue.
  RECT left{0, 0, 32, 48}, right{32, 0, 64, 48};
  depth.back->DrawRect(&left, RGB(255, 0, 0), RGB(255, 0, 0));
  depth.back->DrawRect(&right, RGB(0, 0, 255), RGB(0, 0, 255));
  ASSERT_TRUE(depth.primary->Flip());
  const vt::headless::Frame* f = vt::headless::LastFrame(depth.window);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->width, c.windowW);
  ASSERT_EQ(f->height, c.windowH);
  // The widest 4:3 box that fits the window. For 200 x 96 it is 96 * 64 / 48 = 128 wide and starts
  // at (200 - 128) / 2 = 36. For 128 x 200 the height would allow 266, so the window's 128 wins,
  // bx is 0, and the bars lie above and below, where the side bar check does not look.
  const int boxW = std::min(c.windowW, c.windowH * 64 / 48);
  const int bx = (c.windowW - boxW) / 2;
  if (bx > 0) {
    EXPECT_EQ(f->Pixel(bx / 2, c.windowH / 2) & 0xFFFFFF, 0u) << "bar";
  }
  // Two points close to the left and right ends of the box: they miss the side bars and are far
  // from the seam, so they must be pure red and pure blue under either filter.
  EXPECT_EQ(f->Pixel(bx + 2, c.windowH / 2) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(f->Pixel(bx + boxW - 3, c.windowH / 2) & 0xFFFFFF, 0x0000FFu);
  // The two pixels on either side of the seam, at bx + 63 and bx + 64 for a box 128 wide.
  const std::uint32_t middle = f->Pixel(bx + boxW / 2, c.windowH / 2) & 0xFFFFFF;
  const std::uint32_t beforeMiddle = f->Pixel(bx + boxW / 2 - 1, c.windowH / 2) & 0xFFFFFF;
  if (c.linear) {
    // At twice the size, pixel 63 has its centre at 63.5 / 2 = 31.75 in the picture, between the
    // centres 31.5 (red) and 32.5 (blue), so a linear filter mixes them. One mixed pixel of the
    // two is enough. Nearest neighbour must leave both pure.
    EXPECT_TRUE((middle != 0xFF0000u && middle != 0x0000FFu) || (beforeMiddle != 0xFF0000u && beforeMiddle != 0x0000FFu))
        << "a mixed pixel at the edge";
  } else {
    EXPECT_TRUE(middle == 0xFF0000u || middle == 0x0000FFu);
    EXPECT_TRUE(beforeMiddle == 0xFF0000u || beforeMiddle == 0x0000FFu);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, PresentTest,
                         ::testing::Values(ScaleCase{"NearestTwice", false, 128, 96},
                                           ScaleCase{"NearestWide", false, 200, 96},
                                           ScaleCase{"LinearTwice", true, 128, 96},
                                           ScaleCase{"LinearTall", true, 128, 200}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace depth_test
