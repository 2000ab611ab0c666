// The sine wave: where its curve lies in a column, the ends of its line near the top, a band too
// thin for it, its thickness limit, its redraws with the phase and the frame rate, a seeded noisy
// wave pinned pixel for pixel, its redraws on its own and after a rebuild.
#include <gtest/gtest.h>

#include <vector>

#include "effect_fixture.h"
#include "vantor/sin_wave.h"

namespace {

constexpr unsigned long kWhite = 0xFFFFFF;
constexpr unsigned long kRed = 0x0000FF;
constexpr int kLeft = 100;
constexpr int kTop = 50;

class SinWaveTest : public PlaneEffectTest {
 protected:
  static void Place(MvSinWave& w, unsigned width, unsigned height) {
    w.Init(width, height, kWhite, kRed);
    w.SetFramesPerSecond(25);
    w.SetScreenPos(kLeft, kTop);
    w.RegisterThis();
  }
  // The rows of canvas column x that show something other than the scene.
  static std::vector<int> Drawn(int x, int height) {
    std::vector<int> rows;
    for (int y = 0; y < height; ++y) {
      if (BackPixel(kLeft + x, kTop + y) != SceneAt(kLeft + x)) rows.push_back(y);
    }
    return rows;
  }
  static std::vector<int> Rows(int first, int last) {
    std::vector<int> rows;
    for (int y = first; y <= last; ++y) rows.push_back(y);
    return rows;
  }
};

// Height 100, thickness 2, margin 0, no noise, phase 0: the curve's centre is at 50 in column 0,
// at the top of the band (2) an eighth of the way across and at its bottom (98) three eighths
// across, where the line would reach the canvas's last row: that column is left empty.
TEST_F(SinWaveTest, TheCurveRunsTwoPeriodsBetweenTheEdgesOfItsBand) {
  MvSinWave w;
  Place(w, 256, 100);
  Frame();
  const struct {
    int column;
    std::vector<int> rows;
  } cases[] = {
      {0, Rows(48, 52)}, {32, Rows(0, 4)}, {95, Rows(95, 99)}, {96, {}}, {128, Rows(48, 52)}, {160, Rows(0, 4)},
  };
  for (const auto& c : cases) EXPECT_EQ(Drawn(c.column, 100), c.rows) << "column " << c.column;
  EXPECT_EQ(BackPixel(kLeft, kTop + 50), 0xFFFFFFu) << "the centre colour on the curve";
}

// Noise pushes columns up to the top: a column whose curve lies k + 1 or fewer rows from the top
// loses the pixels k + 1 away on both sides; one pushed above the top or within the thickness of
// the bottom is left empty.
TEST_F(SinWaveTest, ColumnsNearTheTopLoseBothEndsAndColumnsOutsideAreEmpty) {
  MvSinWave w;
  w.SetOneSideThickness(3);
  Place(w, 256, 40);
  w.SetNoise(6);
  Frame();
  int cut = 0, empty = 0;
  for (int x = 0; x < 256; ++x) {
    const std::vector<int> rows = Drawn(x, 40);
    if (rows.empty()) {
      ++empty;
      continue;
    }
    int centre = -1;
    for (int y : rows) {
      if (BackPixel(kLeft + x, kTop + y) == 0xFFFFFFu) centre = y;
    }
    ASSERT_GE(centre, 0) << "column " << x;
    const int reach = std::min(3, centre);
    cut += reach < 3;
    EXPECT_EQ(rows, Rows(centre - reach, centre + reach)) << "column " << x;
  }
  EXPECT_GT(cut, 0);
  EXPECT_GT(empty, 0);
}

// A band thinner than the line and its margin draws the curve flat in the middle of the margin.
TEST_F(SinWaveTest, ABandTooThinForTheCurveGivesAFlatLine) {
  MvSinWave w;
  Place(w, 64, 10);
  w.SetVerticalMargin(8);
  w.SetSpeed(3);
  Frame();
  for (int x = 0; x < 64; ++x) EXPECT_EQ(Drawn(x, 10), Rows(4, 8)) << "column " << x;
}

TEST_F(SinWaveTest, AThicknessAboveNineIsRefused) {
  MvSinWave w;
  w.SetColor(kWhite, kRed);  // before Init, too
  w.SetOneSideThickness(12);
  Place(w, 64, 100);
  Frame();
  EXPECT_EQ(Drawn(0, 100), Rows(48, 52));
  w.SetOneSideThickness(9);
  w.SetColor(kWhite, kRed);
  w.SetSpeed(1);  // a redraw
  Frame(40);
  EXPECT_EQ(Drawn(0, 100).size(), 19u);
}

TEST_F(SinWaveTest, ItMovesOnlyOnceItHasASpeedAndStopsWithoutAFrameRate) {
  MvSinWave w;
  Place(w, 128, 60);
  const RECT area{kLeft, kTop, kLeft + 128, kTop + 60};
  Frame();
  const std::uint64_t still = Hash(area);
  for (int i = 0; i < 5; ++i) Frame(40);
  EXPECT_EQ(Hash(area), still) << "no speed, no movement";
  w.SetSpeed(4);
  ExpectKeepsMoving(area, 10, 20, 2);
  w.SetFramesPerSecond(0);
  Frame(40);
  const std::uint64_t stopped = Hash(area);
  for (int i = 0; i < 5; ++i) Frame(40);
  EXPECT_EQ(Hash(area), stopped);
}

// A seeded noisy wave, pinned: a change of the curve, its noise draws, the ramp or the points
// left out shows here.
TEST_F(SinWaveTest, ASeededNoisyWaveDrawsTheSamePixels) {
  MvSinWave w;
  w.SetOneSideThickness(4);
  Place(w, 256, 128);
  w.SetVerticalMargin(10);
  w.SetNoise(5);
  w.SetSpeed(3);
  const RECT area{kLeft, kTop, kLeft + 256, kTop + 128};
  std::vector<std::uint64_t> seen;
  for (int i = 0; i < 3; ++i) {
    Frame(40);
    seen.push_back(Hash(area));
  }
  EXPECT_EQ(seen, (std::vector<std::uint64_t>{0xc3bd3ff6c3237505ull, 0xa188ebc624c9a005ull, 0x9fcb8ff7b75fde45ull}));
}

TEST_F(SinWaveTest, AnimatesOnItsOwnAndDrawsAsBeforeAfterARebuild) {
  MvSinWave w;
  Place(w, 256, 128);
  w.SetNoise(3);
  w.SetSpeed(2);
  const RECT area{kLeft, kTop, kLeft + 256, kTop + 128};
  ExpectKeepsMoving(area, 20, 20, 2);
  ExpectDrawsAsBeforeAfterRebuilds(area);
}

}  // namespace
