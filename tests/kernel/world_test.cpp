// The world: scrolling within the limits (the minimum winning over a maximum below it), the
// amounts the scene is told, resetting, the world rectangle and the playfield.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel_fixture.h"
#include "vantor/kernel_internal.h"
#include "vantor/kernel_state.h"
#include "vantor/scene_hooks.h"

namespace {

// A scene that only notes the scrolls it is told of.
class ScrollWatcher : public VANTOR::SceneHooks {
 public:
  void Draw(bool) override {}
  void DrawSprites() override {}
  void AfterFlip() override {}
  void ForceRedrawAll() override {}
  void NewSpriteBackground() override {}
  void Ending() override {}
  void Scroll(int dx, int dy) override { scrolls.push_back(std::to_string(dx) + "," + std::to_string(dy)); }
  std::vector<std::string> scrolls;
};

class WorldTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    VANTOR::Kernel().screenWidth = 640;
    VANTOR::Kernel().screenHeight = 480;
    VANTOR::SetScene(&scene);
  }
  void TearDown() override {
    VANTOR::SetScene(nullptr);
    KernelTest::TearDown();
  }
  ScrollWatcher scene;
};

TEST_F(WorldTest, ScrollsWithinTheLimitsAndTellsTheSceneWhatItScrolled) {
  VANTOR::SetScrollLimits(CRect(0, 0, 1280, 960));
  EXPECT_EQ(VANTOR::GetWorldRect(), CRect(0, 0, 1280, 960));
  const struct {
    int dx, dy;
    CSize scrolled;
    CPoint world;
  } steps[] = {
      {-1000, 0, CSize(-640, 0), CPoint(640, 0)},  // stops at the right edge
      {-1, -1, CSize(0, -1), CPoint(640, 1)},
      {0, 0, CSize(0, 0), CPoint(640, 1)},
      {100, -1000, CSize(100, -479), CPoint(540, 480)},
      {2000, 2000, CSize(540, 480), CPoint(0, 0)},  // back to the top-left
  };
  for (const auto& s : steps) {
    EXPECT_EQ(VANTOR::Scroll(s.dx, s.dy), s.scrolled) << s.dx << "," << s.dy;
    EXPECT_EQ(VANTOR::GetWorldPos(), s.world) << s.dx << "," << s.dy;
  }
  // A scroll of nothing is not told.
  EXPECT_EQ(scene.scrolls, (std::vector<std::string>{"-640,0", "0,-1", "100,-479", "540,480"}));
}

TEST_F(WorldTest, AMinimumAboveTheMaximumWins) {
  VANTOR::SetScrollLimits(CRect(100, 50, 200, 60));  // maximum x -440 < minimum 100
  EXPECT_EQ(VANTOR::Scroll(5, 5), CSize(-100, -50));
  EXPECT_EQ(VANTOR::GetWorldPos(), CPoint(100, 50));
  EXPECT_EQ(VANTOR::Scroll(-7, 3), CSize(0, 0));  // held at the minimum either way
  EXPECT_EQ(VANTOR::GetWorldPos(), CPoint(100, 50));
}

TEST_F(WorldTest, UnlimitedScrollingKeepsToThirtyTwoBits) {
  EXPECT_EQ(VANTOR::GetWorldRect(), CRect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX));
  VANTOR::Scroll(INT32_MIN, 0);  // world x would pass the largest int
  EXPECT_EQ(VANTOR::GetWorldPos().x, INT32_MAX);
  EXPECT_EQ(VANTOR::Scroll(-5, 0), CSize(0, 0));
}

TEST_F(WorldTest, ResetWorldScrollsBackByTheWorldPosition) {
  VANTOR::Scroll(-300, -200);
  scene.scrolls.clear();
  VANTOR::ResetWorld();
  EXPECT_EQ(VANTOR::GetWorldPos(), CPoint(0, 0));
  EXPECT_EQ(scene.scrolls, std::vector<std::string>{"300,200"});
}

TEST_F(WorldTest, WrapAndPlayfield) {
  EXPECT_EQ(VANTOR::WrapWidth(), -1);
  VANTOR::SetWrap(1000, 7);
  EXPECT_EQ(VANTOR::WrapWidth(), 1000);
  VANTOR::SetPlayfield(CRect(-10, -10, 100, 100));
  EXPECT_EQ(VANTOR::PlayfieldRect(), MvRect(0, 0, 100, 100));
  VANTOR::SetPlayfield(CRect(700, 10, 800, 20));
  EXPECT_TRUE(VANTOR::PlayfieldRect().IsRectEmpty());
}

}  // namespace
