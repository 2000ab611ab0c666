// The sprite tests' fixtures: the overlay fixtures with a measured frame rate of 50, and a sprite
// whose protected state a test may read and set.
#pragma once

#include "overlay_fixture.h"
#include "vantor/kernel_state.h"
#include "vantor/sprite.h"
#include "vantor/sprite_scene.h"

class TestSprite : public MvSprite {
 public:
  explicit TestSprite(int group = 1, bool useBuffers = true) : MvSprite(group, useBuffers) {}
  int XVel() const { return xVel; }
  int YVel() const { return yVel; }
  int XAccel() const { return xAccel; }
  int YAccel() const { return yAccel; }
  int XPos1000() const { return xPos1000; }
  int YPos1000() const { return yPos1000; }
  void SetPos1000(int x, int y) {
    xPos1000 = x;
    yPos1000 = y;
  }
  void SetVel1000(int x, int y) {
    xVel = x;
    yVel = y;
  }
  int RestoreFrames() const { return restoreFrames; }
  bool UsesBuffers() const { return useBuffers; }
  const MvSpriteBuffer* SaveBuffer() const { return saveBuffer; }
  const MvSpriteBuffer* SpareBuffer() const { return spareBuffer; }
  const LIST<MvOverlay*>& Candidates() const { return collisionCandidates; }

  void OnTrajectoryEnd() override { ++trajectoryEnds; }
  int trajectoryEnds = 0;
};

// Sprites that DeleteMe left to the frame cycle end in the two restore passes a case leaves
// undone; any other sprite left would be a leak.
inline void EndLeftSprites() {
  for (int i = 0; i < 2; ++i) VANTOR::RestoreSpriteBackgrounds();
  EXPECT_TRUE(VANTOR::Sprites().InOrder().empty()) << "a sprite outlived its case";
}

class SpriteTest : public OverlayTest {
 protected:
  void SetUp() override {
    OverlayTest::SetUp();
    VANTOR::Kernel().framesPerSecond = 50;
  }
  void TearDown() override {
    EndLeftSprites();
    OverlayTest::TearDown();
  }
};

class PlaneSpriteTest : public PlaneOverlayTest {
 protected:
  void SetUp() override {
    PlaneOverlayTest::SetUp();
    VANTOR::Kernel().framesPerSecond = 50;
  }
  void TearDown() override {
    EndLeftSprites();
    PlaneOverlayTest::TearDown();
  }
};
