// Lightning: the bolts' sides and start, the deposit's ceiling, the fade to the floor, the frame
// rate, sizes too small for a bolt, a seeded run pinned pixel for pixel, its redraws on its own and
// after a rebuild.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "effect_fixture.h"
#include "vantor/lightning.h"

namespace {

class TestLightning : public MvLightning {
 public:
  using MvLightning::Cell;
  using MvLightning::frameInterval;
  using MvLightning::params;
  using MvLightning::Render;
  void OnNewBolt() override { bolts.emplace_back(params.direction, params.toggle); }
  float Brightest() const { return glow.empty() ? 0 : *std::max_element(glow.begin(), glow.end()); }
  std::vector<std::pair<int, int>> bolts;  // direction and toggle as each bolt starts
};

constexpr unsigned long kCore = 0xFFF0F0;
constexpr unsigned long kFaint = 0x320000;
constexpr RECT kArea{100, 100, 356, 228};  // where the 256 x 128 bolts are drawn

class LightningTest : public PlaneEffectTest {
 protected:
  void Place(TestLightning& l) {
    l.Init(256, 128, kCore, kFaint);
    l.SetFramesPerSecond(25);
    l.SetScreenPos(kArea.left, kArea.top);
    l.RegisterThis();
  }
};

TEST_F(LightningTest, BoltsAlternateFromTheMiddleOfEitherSide) {
  TestLightning l;
  Place(l);
  Frame(260);
  EXPECT_TRUE(l.bolts.empty()) << "the first bolt comes 300 ms after Init";
  Frame(40);
  ASSERT_EQ(l.bolts.size(), 1u);
  EXPECT_GT(l.Cell(0, 64), 0) << "the first bolt starts at column 0, row 64";
  EXPECT_EQ(l.Cell(255, 64), 0);
  // The start cell holds the full intensity, the most a cell holds, drawn in the core colour.
  EXPECT_EQ(l.Cell(0, 64), 2550 - l.params.fade);
  EXPECT_EQ(BackPixel(kArea.left, kArea.top + 64), 0xF0F0FFu);
  for (int i = 0; i < 3; ++i) {
    for (int f = 0; f < 8; ++f) Frame(40);  // 320 ms: one bolt
  }
  ASSERT_EQ(l.bolts.size(), 4u);
  EXPECT_EQ(l.bolts, (std::vector<std::pair<int, int>>{{1, 1}, {-1, 0}, {1, 1}, {-1, 0}}));
  EXPECT_LE(l.Brightest(), 2550);
}

TEST_F(LightningTest, AFullCellFadesToTheFloorInAboutTenFramesAndStaysThere) {
  TestLightning l;
  l.Init(8, 8, kCore, kFaint);
  const float fade = l.params.fade;
  EXPECT_GE(fade, 250);
  EXPECT_LT(fade, 275);
  l.Cell(3, 3) = 2550;
  l.Render();
  EXPECT_EQ(l.Cell(3, 3), 2550 - fade);
  for (int frame = 1; frame < 11; ++frame) l.Render();
  EXPECT_EQ(l.Cell(3, 3), 10);
  l.Render();
  EXPECT_EQ(l.Cell(3, 3), 10);
}

TEST_F(LightningTest, TheFrameRateSetsTheIntervalAndZeroFreezes) {
  TestLightning l;
  Place(l);
  l.SetFramesPerSecond(25);
  EXPECT_EQ(l.frameInterval, 40u);
  Frame(300);
  Frame(40);
  l.SetFramesPerSecond(0);
  Frame(40);
  const std::vector<std::uint32_t> frozen = Back(kArea);
  for (int i = 0; i < 20; ++i) Frame(40);
  EXPECT_EQ(Back(kArea), frozen);
  EXPECT_EQ(l.bolts.size(), 1u);
}

// Sizes a walk can hardly take a step in; no size writes outside its grid (the sanitizer build
// sees every cell), and a size of 0 is refused.
TEST_F(LightningTest, CanvasesTooSmallForABoltStayInside) {
  const struct {
    unsigned width, height;
    bool initialised;
  } sizes[] = {{0, 10, false}, {10, 0, false}, {1, 1, true}, {1, 9, true}, {2, 2, true},
               {3, 3, true},   {40, 1, true},  {40, 2, true}, {40, 3, true}, {2, 40, true}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(testing::Message() << s.width << " x " << s.height);
    TestLightning l;
    l.Init(s.width, s.height, kCore, kFaint);
    EXPECT_EQ(l.IsInitialized(), s.initialised);
    l.SetFramesPerSecond(25);
    l.RegisterThis();
    for (int i = 0; i < 40; ++i) {
      Frame(40);
      l.DrawToBack();
    }
    EXPECT_LE(l.Brightest(), 2550);
  }
}

TEST_F(LightningTest, DrawingBeforeInitDrawsNothing) {
  TestLightning l;
  Frame(1000);
  l.DrawToBack();
  EXPECT_TRUE(l.bolts.empty());
  EXPECT_EQ(BackPixel(0, 0), SceneAt(0));
}

// A seeded run, pinned: a change of the walk, its random draws or their order, the deposit, the
// fade or the ramp shows here.
TEST_F(LightningTest, ASeededRunDrawsTheSamePixels) {
  TestLightning l;
  Place(l);
  const std::uint64_t expected[] = {0x8c6935847989de0bull, 0xeccc39b91f400903ull, 0x29228279688c5cccull};
  std::vector<std::uint64_t> seen;
  for (const int frames : {8, 5, 12}) {
    for (int i = 0; i < frames; ++i) Frame(40);
    seen.push_back(Hash(kArea));
  }
  EXPECT_EQ(seen, std::vector<std::uint64_t>(std::begin(expected), std::end(expected)));
}

TEST_F(LightningTest, AnimatesOnItsOwnAndDrawsAsBeforeAfterARebuild) {
  TestLightning l;
  Place(l);
  Frame(300);
  ExpectKeepsMoving(kArea, 60, 20, 2);
  ExpectDrawsAsBeforeAfterRebuilds(kArea);
}

}  // namespace
