// Sprite motion: pixels per second kept as thousandths of a pixel per frame at the measured rate,
// the step a draw takes (drawn first, then moved; the whole pixels committed, the rest carried),
// acceleration, and what a hidden sprite or an unmeasured rate leaves alone.
#include <gtest/gtest.h>

#include "sprite_fixture.h"

namespace {

using MotionTest = SpriteTest;

TEST_F(MotionTest, PixelsPerSecondBecomeThousandthsPerFrameAtTheMeasuredRate) {
  const struct {
    unsigned fps;
    int x, y;              // SetVelocity
    int xVel, yVel;        // stored
    int xBack, yBack;      // GetVelocity
    int addX, addedXVel;   // AddVelocity(addX, 0) from the stored xVel
  } cases[] = {
      {50, 100, 1000, 2000, 12000, 100, 600, 1000, 2020},  // the vertical velocity is held at 12 px/frame
      {50, -75, -1000, -1500, -12000, -75, -600, -1000, -1520},
      {60, 100, 30, 1666, 500, 99, 30, 59, 1666},  // truncated toward zero both ways
      {25, 7, -3, 280, -120, 7, -3, 2500, 380},
      {1, 2147483, 0, 2147483000, 0, 2147483, 0, 0, 2147483000},
  };
  for (const auto& c : cases) {
    VANTOR::Kernel().framesPerSecond = c.fps;
    TestSprite s;
    s.SetVelocity(c.x, c.y);
    EXPECT_EQ(s.XVel(), c.xVel) << c.fps << " fps";
    EXPECT_EQ(s.YVel(), c.yVel) << c.fps << " fps";
    EXPECT_EQ(s.GetVelocity(), MvPoint(c.xBack, c.yBack)) << c.fps << " fps";
    s.AddVelocity(c.addX, 0);
    EXPECT_EQ(s.XVel(), c.addedXVel) << c.fps << " fps: thousandths of a pixel per second";
  }
}

TEST_F(MotionTest, NothingChangesUntilARateIsMeasured) {
  VANTOR::Kernel().framesPerSecond = 0;
  TestSprite s;
  s.SetVel1000(5, 6);
  s.SetVelocity(100, 100);
  s.SetXAccel(10);
  s.SetYAccel(10);
  s.AddVelocity(1000, 1000);
  EXPECT_EQ(s.XVel(), 5);
  EXPECT_EQ(s.YVel(), 6);
  EXPECT_EQ(s.XAccel(), 0);
  EXPECT_EQ(s.YAccel(), 0);
}

// A sprite is drawn where the frame before left it; the whole pixels of its position are committed
// before this frame's velocity is added, and the thousandths carry on.
TEST_F(MotionTest, TheStepCommitsWholePixelsAndCarriesTheRest) {
  TestSprite s;
  s.Init(4, 4);
  s.SetWorldPos(10, 0);
  s.SetVel1000(1500, 0);
  const struct {
    int drawnAt;   // the world x when drawn
    int pos1000;   // after the frame
  } frames[] = {{10, 11500}, {10, 13000}, {11, 14500}, {13, 16000}};
  for (const auto& f : frames) {
    EXPECT_EQ(s.WorldX(), f.drawnAt);
    s.DrawToBack();
    EXPECT_EQ(s.XPos1000(), f.pos1000);
  }
  // At a negative position the remainder keeps its sign: -2.5 commits -2 and stays -2.5.
  s.SetPos1000(-2500, 0);
  s.SetVel1000(0, 100);
  s.DrawToBack();
  EXPECT_EQ(s.WorldX(), -2);
  EXPECT_EQ(s.XPos1000(), -2500);
}

// Acceleration changes the velocity every frame, also from 0 and while a trajectory moves the
// sprite, and is not held at the vertical limit; the draw pass moves only shown sprites.
TEST_F(MotionTest, AccelerationActsEveryDrawnFrame) {
  TestSprite s;
  s.Init(4, 4);
  s.SetXAccel(50);    // 1000 thousandths per frame, every frame
  s.SetYAccel(1000);  // 20000
  s.DrawToBack();
  EXPECT_EQ(s.XVel(), 1000);
  EXPECT_EQ(s.WorldX(), 0) << "the velocity was 0 in this frame";
  for (int i = 0; i < 2; ++i) s.DrawToBack();
  EXPECT_EQ(s.XVel(), 3000);
  EXPECT_EQ(s.YVel(), 60000);
  EXPECT_EQ(s.WorldX(), 1);
  s.MoveTo(100, 100, 1000);
  s.DrawToBack();
  EXPECT_EQ(s.XVel(), 4000) << "also while the line moves it";
  s.Hide();
  VANTOR::DrawOverlays(true);
  EXPECT_EQ(s.XVel(), 4000) << "a hidden sprite is not drawn, so it neither moves nor accelerates";
}

// Placing a sprite in any way drops what it had moved beyond whole pixels.
TEST_F(MotionTest, PlacingDropsTheThousandths) {
  TestSprite s;
  s.SetPos1000(1234, 5678);
  s.SetScreenPos(MvPoint(7, 8));
  EXPECT_EQ(s.XPos1000(), 7000);
  EXPECT_EQ(s.YPos1000(), 8000);
  s.SetWorldPos(-3, 2);
  EXPECT_EQ(s.XPos1000(), -3000);
  EXPECT_EQ(s.YPos1000(), 2000);
}

}  // namespace
