// Where an overlay stands: screen and world positions under the layers' scroll offsets, with
// scrolling off, the wrap of a repeating world, the centres, OffScreen and the placement table.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "overlay_fixture.h"

namespace {

CPoint World(const MvOverlay& o) { return CPoint(o.WorldX(), o.WorldY()); }

TEST_F(OverlayTest, ScreenPositionIsTheWorldPositionPlusTheLayersOffset) {
  const struct {
    const char* what;
    int z;
    bool scrolling;
    std::function<void(MvOverlay&)> place;
    CPoint world, screen;
  } cases[] = {
      {"screen, z 0", 0, true, [](MvOverlay& o) { o.SetScreenPos(100, 50); }, {90, 46}, {100, 50}},
      {"screen, z 240", 240, true, [](MvOverlay& o) { o.SetScreenPos(100, 50); }, {95, 48}, {100, 50}},
      {"world, z 240", 240, true, [](MvOverlay& o) { o.SetWorldPos(100, 50); }, {100, 50}, {105, 52}},
      {"world, z 480", 480, true, [](MvOverlay& o) { o.SetWorldPos(100, 50); }, {100, 50}, {100, 50}},
      {"screen, no scrolling", 0, false, [](MvOverlay& o) { o.SetScreenPos(100, 50); }, {100, 50}, {100, 50}},
      {"world, no scrolling", 0, false, [](MvOverlay& o) { o.SetWorldPos(100, 50); }, {100, 50}, {100, 50}},
      {"centre, z 0", 0, true, [](MvOverlay& o) { o.SetScreenPosCenter(100, 50); }, {85, 44}, {95, 48}},
      {"world centre, z 0", 0, true, [](MvOverlay& o) { o.SetWorldPosCenter(100, 50); }, {95, 48}, {105, 52}},
  };
  TestOverlay probe;  // the layer tables are made with the first overlay
  VANTOR::ScrollOverlays(10, 4);
  for (const auto& c : cases) {
    TestOverlay o;
    o.Init(11, 5, false);
    o.SetZPos(c.z);
    o.EnableScrolling(c.scrolling);
    o.SetRedrawCount(0);
    c.place(o);
    EXPECT_EQ(World(o), c.world) << c.what;
    EXPECT_EQ(Screen(o), c.screen) << c.what;
    EXPECT_EQ(o.RedrawCount(), 2) << c.what;
    EXPECT_EQ(o.ScreenRect(), MvRect(c.screen.x, c.screen.y, c.screen.x + 11, c.screen.y + 5)) << c.what;
    EXPECT_EQ(o.WorldRect(), MvRect(c.world.x, c.world.y, c.world.x + 11, c.world.y + 5)) << c.what;
  }
  // Switching scrolling off converts nothing: the screen position is the world position.
  TestOverlay o;
  o.SetScreenPos(100, 50);
  o.EnableScrolling(false);
  EXPECT_EQ(Screen(o), CPoint(90, 46));
  EXPECT_EQ(World(o), CPoint(90, 46));
}

// Halving truncates toward zero, each term on its own.
TEST_F(OverlayTest, CentresTruncateTowardZero) {
  TestOverlay o;
  o.Init(11, 5, false);
  o.SetScreenPos(-6, -3);
  EXPECT_EQ(CPoint(o.ScreenXCenter(), o.ScreenYCenter()), CPoint(-1, -1));
  EXPECT_EQ(CPoint(o.WorldXCenter(), o.WorldYCenter()), CPoint(-1, -1));
  VANTOR::ScrollOverlays(-3, 0);
  EXPECT_EQ(CPoint(o.ScreenXCenter(), o.WorldXCenter()), CPoint(-4, -1));
  EXPECT_EQ(o.InternalRect(), MvRect(0, 0, 11, 5));
}

// With a wrap width the world repeats: a position past its end (or, while the repeat would still
// show on the screen, before its start) moves by one width, and the overlay's attachments with it.
TEST_F(OverlayTest, SetScreenPosWrapsWithTheUnscaledWrapWidth) {
  const struct {
    unsigned wrap;
    int z, width, x;
    int screenX;
    int moved;  // how far the clip region went with the wrap
  } cases[] = {
      {1000, 0, 100, 950, -50, -1000},
      {1000, 240, 100, 950, -50, -1000},  // deeper layers too: the scaling switch is for scrolling
      {1000, 0, 100, 900, 900, 0},        // ends on the wrap width: still inside
      {1000, 0, 1000, 1, -999, -1000},
      {1000, 0, 100, -50, -50, 0},  // the repeat would not reach the screen
      {600, 0, 100, -50, 550, 600},
      {700, 0, 100, -60, -60, 0},  // the repeat would start at the screen's right edge
      {700, 0, 100, -61, 639, 700},
      {0xFFFFFFFF, 0, 100, 950, 950, 0},
      {0xFFFFFFFF, 0, 100, -50, -50, 0},
  };
  for (const auto& c : cases) {
    VANTOR::SetWrap(c.wrap, 0xFFFFFFFF);
    TestOverlay o;
    o.Init(static_cast<unsigned>(c.width), 10, false);
    o.SetZPos(c.z);
    o.ClipRegion().AddTail(MvRect(0, 0, 10, 10));
    o.SetScreenPos(c.x, 7);
    EXPECT_EQ(Screen(o), CPoint(c.screenX, 7)) << c.wrap << " " << c.x;
    EXPECT_EQ(o.ClipRegion().GetHead(), MvRect(c.moved, 0, c.moved + 10, 10)) << c.wrap << " " << c.x;
  }
  VANTOR::SetWrap(1000, 0xFFFFFFFF);
  TestOverlay off;
  off.Init(100, 10, false);
  off.EnableScrolling(false);
  off.SetScreenPos(950, 0);
  EXPECT_EQ(off.ScreenX(), 950) << "an overlay that does not scroll does not wrap";
}

TEST_F(OverlayTest, OffScreenNeedsTheWholeOverlayBeyondTheMargin) {
  const struct {
    int x, y, margin;
    bool off;
  } cases[] = {
      {-10, 0, 0, false}, {-11, 0, 0, true}, {0, -10, 0, false}, {0, -11, 0, true},
      {640, 0, 0, false}, {641, 0, 0, true}, {0, 480, 0, false}, {0, 481, 0, true},
      {-15, 0, 5, false}, {-16, 0, 5, true}, {645, 470, 5, false}, {646, 470, 5, true},
      {0, 485, 5, false}, {0, 486, 5, true}, {300, 200, 0, false}, {-16, 0, -5, true},
  };
  TestOverlay o;
  o.Init(10, 10, false);
  for (const auto& c : cases) {
    o.SetScreenPos(c.x, c.y);
    EXPECT_EQ(o.OffScreen(c.margin), c.off) << c.x << "," << c.y << " margin " << c.margin;
  }
}

// Placement goes through the virtual SetScreenPos, as a derived overlay's own placement relies on.
class Placed : public TestOverlay {
 public:
  void SetScreenPos(int x, int y) override {
    placed = CPoint(x, y);
    TestOverlay::SetScreenPos(x, y);
  }
  CPoint placed{-1000, -1000};
};

TEST_F(OverlayTest, PlacementTable) {
  using Place = void (MvOverlay::*)(CRect);
  const CRect whole(0, 0, 0, 0);
  const CRect odd(-5, 10, 0, 20);
  const struct {
    const char* what;
    Place place;
    CRect r;
    CPoint at;
  } cases[] = {
      {"UpperLeft whole", &MvOverlay::UpperLeft, whole, {0, 0}},
      {"UpperRight whole", &MvOverlay::UpperRight, whole, {539, 0}},
      {"LowerLeft whole", &MvOverlay::LowerLeft, whole, {0, 429}},
      {"LowerRight whole", &MvOverlay::LowerRight, whole, {539, 429}},
      {"UpperCenter whole", &MvOverlay::UpperCenter, whole, {270, 0}},
      {"LowerCenter whole", &MvOverlay::LowerCenter, whole, {270, 429}},
      {"Center whole", &MvOverlay::Center, whole, {270, 215}},
      {"UpperLeft", &MvOverlay::UpperLeft, odd, {-5, 10}},
      {"UpperRight", &MvOverlay::UpperRight, odd, {-101, 10}},
      {"LowerLeft", &MvOverlay::LowerLeft, odd, {-5, -31}},
      {"LowerRight", &MvOverlay::LowerRight, odd, {-101, -31}},
      {"UpperCenter", &MvOverlay::UpperCenter, odd, {-52, 10}},
      {"LowerCenter", &MvOverlay::LowerCenter, odd, {-52, -31}},
      {"Center", &MvOverlay::Center, odd, {-52, -10}},
      {"UpperLeft of an empty corner", &MvOverlay::UpperLeft, CRect(5, 5, 5, 5), {5, 5}},
      {"Center of a zero-width strip", &MvOverlay::Center, CRect(0, 0, 0, 10), {-50, -20}},
  };
  for (const auto& c : cases) {
    Placed o;
    o.Init(101, 51, false);
    (o.*c.place)(c.r);
    EXPECT_EQ(o.placed, c.at) << c.what;
    EXPECT_EQ(Screen(o), c.at) << c.what;
  }
}

}  // namespace
