// The dial hand: its lines and their taper, its angles and turns, its animation towards a target
// and its stop, the setters' limits, its placement by the hub, its redraws on its own and after a
// rebuild.
#include <gtest/gtest.h>

#include "effect_fixture.h"
#include "vantor/dial_hand.h"

namespace {

class TestDialHand : public MvDialHand {
 public:
  using MvDialHand::length;
  using MvDialHand::step;
  using MvDialHand::thickness;
};

constexpr unsigned long kTip = 0x0000FF;  // red
constexpr unsigned long kFar = 0xFF0000;  // blue
constexpr std::uint32_t kTipPixel = 0xFF0000;

class DialHandTest : public PlaneEffectTest {
 protected:
  // A 100 x 100 hand with its hub at (300, 200).
  static void Place(TestDialHand& h) {
    h.Init(100, 100);
    h.SetColor(kTip, kFar);
    h.SetScreenPos(300, 200);
    h.RegisterThis();
  }
  // Rows of screen column x that show something other than the scene, from y0 to y1.
  static int DrawnRows(int x, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) n += BackPixel(x, y) != SceneAt(x);
    return n;
  }
};

TEST_F(DialHandTest, AThinHandIsOneLineOfTheFullLengthInTheTipColour) {
  TestDialHand h;
  Place(h);
  h.SetLength(30);
  Frame();
  for (int x = 300; x < 330; ++x) {
    EXPECT_EQ(BackPixel(x, 200), kTipPixel) << x;
    EXPECT_EQ(DrawnRows(x, 190, 210), 1) << x;
  }
  EXPECT_EQ(DrawnRows(331, 190, 210), 0);
}

TEST_F(DialHandTest, AThickHandTapersInLinesOfFallingWidthAndRisingLength) {
  TestDialHand h;
  Place(h);
  h.SetThickness(2);
  h.SetLength(30);
  Frame();
  EXPECT_EQ(DrawnRows(303, 190, 210), 3) << "width 3 out to 10";
  EXPECT_EQ(DrawnRows(313, 190, 210), 2) << "width 2 out to 15";
  EXPECT_EQ(DrawnRows(325, 190, 210), 1) << "width 1 out to 30";
  EXPECT_EQ(BackPixel(325, 200), kTipPixel);
}

TEST_F(DialHandTest, AnglesTurnCounterClockwiseAndCountWholeTurns) {
  TestDialHand h;
  Place(h);
  h.SetLength(30);
  h.SetRotation(90);
  Frame();
  EXPECT_EQ(h.CurrRotation(), 90);
  EXPECT_EQ(BackPixel(300, 180), kTipPixel) << "90 degrees points up";
  EXPECT_EQ(BackPixel(300, 220), SceneAt(300));
  h.Rotate(400);
  EXPECT_EQ(h.CurrRotation(), 490);
  h.SetRotation(-10);
  const long long rotation = h.CurrRotation();
  EXPECT_EQ(rotation, -10);
}

TEST_F(DialHandTest, AnimationsTurnTheShorterWayAndStopOnTheirTarget) {
  const struct {
    const char* what;
    int from, target, step, shortest, keep;
    int redraws;
    int rotation;  // after them
    bool running;
  } cases[] = {
      {"350 from 0 the short way: backwards", 0, 350, 10, 1, 0, 4, -10, false},
      {"-350 from 100 the short way: backwards 90", 100, -350, 10, 1, 0, 12, 10, false},
      {"a negative step the short way forwards", 0, 30, -10, 1, 0, 5, 30, false},
      {"90 from 0 in steps of 10", 0, 90, 10, 0, 0, 9, 90, true},
      {"90 from 0 in steps of 10, stopped", 0, 90, 10, 0, 0, 10, 90, false},
      {"45 in steps of 10 ends on 45", 0, 45, 10, 0, 0, 5, 45, true},
      {"45 in steps of 10, stopped", 0, 45, 10, 0, 0, 8, 45, false},
      {"keeps turning", 0, 180, 3, 0, 1, 100, 300, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestDialHand h;
    h.Init(100, 100);
    h.SetColor(kTip, kFar);
    h.SetLength(30);
    h.SetRotation(c.from);
    h.RotateAnimated(c.target, c.step, c.shortest, c.keep);
    for (int i = 0; i < c.redraws; ++i) h.DrawToBack();
    EXPECT_EQ(h.CurrRotation(), c.rotation);
    EXPECT_EQ(h.step != 0, c.running);
  }
}

TEST_F(DialHandTest, TheHandStaysInsideHalfTheCanvas) {
  TestDialHand h;
  h.Init(100, 100);
  h.SetThickness(10);
  h.SetLength(40);
  EXPECT_EQ(h.length, 0u);
  h.SetLength(39);
  EXPECT_EQ(h.length, 39u);
  h.SetThickness(11);
  EXPECT_EQ(h.thickness, 10u);
  h.SetLength(0xFFFFFFFF);
  EXPECT_EQ(h.length, 39u) << "no wrap-round lets a huge length in";
}

// SetScreenPos places the hub; the inherited placements place the canvas as for any overlay.
TEST_F(DialHandTest, TheHubGoesWhereSetScreenPosSaysAndPlacementsPlaceTheCanvas) {
  const struct {
    const char* what;
    void (*place)(MvDialHand& h);
    int x, y;  // the canvas's corner afterwards
  } cases[] = {
      {"SetScreenPos", [](MvDialHand& h) { h.SetScreenPos(200, 150); }, 150, 100},
      {"Center", [](MvDialHand& h) { h.Center(CRect(0, 0, 400, 300)); }, 150, 100},
      {"UpperLeft", [](MvDialHand& h) { h.UpperLeft(CRect(10, 20, 400, 300)); }, 10, 20},
      {"LowerRight", [](MvDialHand& h) { h.LowerRight(CRect(0, 0, 400, 300)); }, 300, 200},
      {"SetScreenPosCenter", [](MvDialHand& h) { h.SetScreenPosCenter(200, 150); }, 150, 100},
      {"SetWorldPos", [](MvDialHand& h) { h.SetWorldPos(30, 40); }, 30, 40},
  };
  for (const auto& c : cases) {
    TestDialHand h;
    h.Init(100, 100);
    c.place(h);
    EXPECT_EQ(Screen(h), CPoint(c.x, c.y)) << c.what;
  }
}

TEST_F(DialHandTest, AnimatesOnItsOwnAndDrawsAsBeforeAfterARebuild) {
  TestDialHand h;
  Place(h);
  h.SetThickness(3);
  h.SetLength(40);
  const RECT area{250, 150, 350, 250};
  Frame();
  Frame();
  const std::uint64_t idle = Hash(area);
  Frame(20);
  EXPECT_EQ(Hash(area), idle);
  h.SetRotation(45);  // nothing but the hand's own setter
  Frame(20);
  EXPECT_NE(Hash(area), idle);
  h.RotateAnimated(180, 3, 0, 1);
  ExpectKeepsMoving(area, 10, 20, 1);
  h.RotateAnimated(0, 0, 0, 0);
  h.SetNoise(20);
  ExpectKeepsMoving(area, 10, 20, 3);  // two wobbles may now and then draw the same pixels
  h.SetNoise(0);  // at rest: every draw draws the same hand
  Frame(20);
  ExpectDrawsAsBeforeAfterRebuilds(area);
}

}  // namespace
