// The Lissajous figure: its first point, the points a redraw plots, the drift at a frame rate and
// without one, multipliers of 0 and canvases narrower than the thickness, its redraws on its own and
// after a rebuild.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "effect_fixture.h"
#include "vantor/lissajous.h"

namespace {

class TestLissajous : public MvLissajous {
 public:
  using MvLissajous::phaseX;
  using MvLissajous::phaseY;
  using MvLissajous::Redraw;
};

constexpr int kLeft = 200;
constexpr int kTop = 100;

class LissajousTest : public PlaneEffectTest {
 protected:
  static void Place(TestLissajous& l, unsigned side) {
    l.Init(side, side, 0xFFFFFF);
    l.SetScreenPos(kLeft, kTop);
    l.RegisterThis();
  }
  // The canvas points drawn (not the scene) over the square of that side.
  static std::set<std::pair<int, int>> Lit(int side) {
    std::set<std::pair<int, int>> lit;
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        if (BackPixel(kLeft + x, kTop + y) == 0xFFFFFFu) lit.insert({x, y});
      }
    }
    return lit;
  }
};

TEST_F(LissajousTest, TheFigureStartsAtTheRightMiddleAndPlotsItsPoints) {
  TestLissajous l;
  Place(l, 100);
  l.SetPhaseMultiplier(1, 1);
  Frame();
  const auto lit = Lit(100);
  EXPECT_TRUE(lit.count({96, 48})) << "t = 0: cos 0 = 1, sin 0 = 0";
  EXPECT_FALSE(lit.count({97, 48})) << "the figure keeps twice the thickness from the right";
  l.SetPhaseMultiplier(3, 2);
  EXPECT_EQ(l.Redraw(), 1440u);
}

TEST_F(LissajousTest, PhasesDriftAtTheFrameRateAndStopWithoutOne) {
  TestLissajous l;
  Place(l, 100);
  l.SetPhaseDrift(5, 0);
  l.SetFramesPerSecond(10);
  Frame();
  EXPECT_EQ(l.phaseX, 5u) << "with both phases 0 the first draw redraws at once";
  for (int i = 0; i < 10; ++i) Frame(100);
  EXPECT_EQ(l.phaseX, 55u) << "50 tenths of a radian a second";
  EXPECT_EQ(l.phaseY, 0u);
  l.SetFramesPerSecond(0);
  for (int i = 0; i < 10; ++i) Frame(100);
  EXPECT_EQ(l.phaseX, 55u);
}

// A multiplier of 0 holds its coordinate at the place its phase gives; a canvas narrower than
// twice the thickness gives a figure without extent in its corner.
TEST_F(LissajousTest, DegenerateMultipliersAndCanvasesDrawInsideTheCanvas) {
  const struct {
    const char* what;
    unsigned side, thickness, multiplierX, multiplierY;
    bool (*where)(int x, int y);
  } cases[] = {
      {"x held", 100, 2, 0, 1, [](int x, int) { return x == 96; }},
      {"y held", 100, 2, 1, 0, [](int, int y) { return y == 48; }},
      {"both held", 100, 2, 0, 0, [](int x, int y) { return x == 96 && y == 48; }},
      {"narrower than the thickness", 10, 6, 1, 1, [](int x, int y) { return x == 0 && y == 0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestLissajous l;
    Place(l, c.side);
    l.SetOneSideThickness(c.thickness);
    l.SetPhaseMultiplier(c.multiplierX, c.multiplierY);
    Frame();
    const auto lit = Lit(static_cast<int>(c.side));
    EXPECT_FALSE(lit.empty());
    for (const auto& [x, y] : lit) EXPECT_TRUE(c.where(x, y)) << x << "," << y;
    l.UnregisterThis();
    scene->ForceRedraw();
    Frame();
  }
}

TEST_F(LissajousTest, AnimatesOnItsOwnAndDrawsAsBeforeAfterARebuild) {
  TestLissajous l;
  Place(l, 128);
  l.SetPhaseMultiplier(3, 2);
  l.SetPhaseDrift(3, 2);
  l.SetFramesPerSecond(25);
  const RECT area{kLeft, kTop, kLeft + 128, kTop + 128};
  ExpectKeepsMoving(area, 20, 20, 2);
  ExpectDrawsAsBeforeAfterRebuilds(area);
}

}  // namespace
