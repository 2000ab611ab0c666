// Trajectories: a straight line worked out from the elapsed (virtual) time, ending exactly at its
// target; and a sprite following one (MoveTo, MoveToV), told when it ends, and let go (StopMoving).
#include <gtest/gtest.h>

#include "sprite_fixture.h"
#include "vantor/platform.h"

namespace {

TEST(StraightLineTest, TheLineIsWhereTheElapsedTimePutsItAndEndsAtItsTarget) {
  vt::UseVirtualClock(true);
  MvStraightLine line(CPoint(0, 0), CPoint(100, -50), 1000);
  EXPECT_FALSE(line.IsActive()) << "not begun";
  line.Begin(0);
  const struct {
    unsigned advance;
    CPoint at;
    bool activeAfter;
  } steps[] = {
      {0, {0, 0}, true}, {250, {25, -13}, true},  // -12.5 rounds away from zero
      {500, {75, -38}, true}, {249, {100, -50}, true}, {1, {100, -50}, false},  // the end point is handed out once
  };
  for (const auto& s : steps) {
    vt::AdvanceClock(s.advance);
    EXPECT_TRUE(line.IsActive());
    EXPECT_EQ(line.CurrentVelocity(), CPoint(100, -50)) << "pixels per second";
    EXPECT_EQ(line.CurrentPosition(), s.at);
    EXPECT_EQ(line.IsActive(), s.activeAfter) << "after " << s.at.x;
    if (!s.activeAfter) break;
  }
  EXPECT_EQ(line.CurrentVelocity(), CPoint(0, 0));
  // A line of duration 0 hands out its target at once; one begun part-way starts there.
  line.SetParams(CPoint(5, 5), CPoint(9, 9), 0);
  EXPECT_FALSE(line.IsActive()) << "new parameters wait for Begin";
  line.Begin(0);
  EXPECT_EQ(line.CurrentPosition(), CPoint(9, 9));
  EXPECT_FALSE(line.IsActive());
  line.SetParams(CPoint(0, 0), CPoint(0, 1000), 1000);
  line.Begin(300);
  EXPECT_EQ(line.CurrentPosition(), CPoint(0, 300));
}

using SpriteTrajectoryTest = SpriteTest;

// MoveTo takes its duration whatever the frame rate and leaves the sprite exactly at the target,
// where OnTrajectoryEnd is heard once; the velocity set before goes on from there.
TEST_F(SpriteTrajectoryTest, AMoveEndsAtItsTargetAndVelocityGoesOn) {
  for (const unsigned frameMs : {20u, 33u, 7u}) {
    TestSprite s;
    s.Init(4, 4);
    s.SetWorldPos(10, 10);
    s.SetVel1000(1000, 0);
    s.MoveTo(110, 60, 500);
    EXPECT_EQ(s.GetVelocity(), MvPoint(200, 100)) << "the line's, while it moves";
    unsigned elapsed = 0;  // when the frame that ended the move was drawn
    for (s.DrawToBack(); s.trajectoryEnds == 0 && elapsed < 2000; s.DrawToBack()) {
      vt::AdvanceClock(frameMs);
      elapsed += frameMs;
    }
    EXPECT_EQ(s.trajectoryEnds, 1) << frameMs << " ms frames";
    EXPECT_EQ(CPoint(s.WorldX(), s.WorldY()), CPoint(110, 60)) << frameMs << " ms frames";
    EXPECT_GE(elapsed, 500u);
    EXPECT_LT(elapsed, 500u + frameMs);
    s.DrawToBack();
    s.DrawToBack();
    EXPECT_EQ(s.trajectoryEnds, 1);
    EXPECT_EQ(s.WorldX(), 111) << "the velocity moves it on";
  }
}

TEST_F(SpriteTrajectoryTest, StopMovingLeavesTheSpriteWhereTheLineBroughtIt) {
  TestSprite s;
  s.Init(4, 4);
  s.MoveTo(100, 0, 1000);
  vt::AdvanceClock(400);
  s.DrawToBack();
  EXPECT_EQ(s.WorldX(), 40);
  s.StopMoving();
  vt::AdvanceClock(400);
  s.DrawToBack();
  EXPECT_EQ(s.WorldX(), 40);
  EXPECT_EQ(s.trajectoryEnds, 0);
  EXPECT_EQ(s.GetVelocity(), MvPoint(0, 0)) << "its own velocity again";
}

// MoveToV works the duration out from the distance; to where the sprite stands it is a line of
// duration 0, over at the next draw; at speed 0 nothing starts.
TEST_F(SpriteTrajectoryTest, MoveToVGoesAtItsSpeed) {
  TestSprite s;
  s.Init(4, 4);
  s.MoveToV(300, 400, 0);
  s.DrawToBack();
  EXPECT_EQ(s.WorldX(), 0);
  s.MoveToV(0, 0, 10);
  s.DrawToBack();
  EXPECT_EQ(s.trajectoryEnds, 1);
  s.MoveToV(300, 400, 250);  // 500 pixels: 2 seconds
  vt::AdvanceClock(1000);
  s.DrawToBack();
  EXPECT_EQ(CPoint(s.WorldX(), s.WorldY()), CPoint(150, 200));
  vt::AdvanceClock(1000);
  s.DrawToBack();
  EXPECT_EQ(CPoint(s.WorldX(), s.WorldY()), CPoint(300, 400));
  EXPECT_EQ(s.trajectoryEnds, 2);
}

}  // namespace
