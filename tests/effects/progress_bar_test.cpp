// The progress bar: its filled and empty segments, the percentages it cuts, segment counts of 0,
// narrower than the gap or above the width, its redraw for every percentage and after a rebuild.
#include <gtest/gtest.h>

#include <string>

#include "effect_fixture.h"
#include "vantor/progress_bar.h"

namespace {

constexpr unsigned long kFilled = 0x00FFFF;  // yellow
constexpr unsigned long kEmpty = 0xFF00FF;   // magenta: the transparent colour
constexpr int kLeft = 100;
constexpr int kRow = 210;  // a row through the bar

class ProgressBarTest : public PlaneEffectTest {
 protected:
  static void Place(MvProgressBar& b, unsigned segments, int width = 200) {
    b.Init(width, 20);
    b.SetParams(5, kFilled, kEmpty);
    b.SetParams(segments, kFilled, kEmpty);  // a count of 0 is refused: 5 stay
    b.SetScreenPos(kLeft, 200);
    b.RegisterThis();
  }
  // The bar's row as text: '#' filled, '.' the scene, '?' anything else.
  static std::string Row(int width = 200) {
    std::string row;
    for (int x = kLeft; x < kLeft + width; ++x) {
      const std::uint32_t p = BackPixel(x, kRow);
      row += p == 0xFFFF00u ? '#' : (p == SceneAt(x) ? '.' : '?');
    }
    return row;
  }
  // count segments of `filled` then `gap` characters, the rest of the width '.'.
  static std::string Segments(int count, int filled, int gap, char c, int width = 200) {
    std::string row;
    for (int i = 0; i < count; ++i) row += std::string(filled, c) + std::string(gap, '.');
    return row + std::string(width - row.size(), '.');
  }
};

TEST_F(ProgressBarTest, SegmentsFillFromTheLeft) {
  const struct {
    unsigned segments, percent;
    std::string row;
  } cases[] = {
      {10, 45, Segments(4, 17, 3, '#')},  // 45 x 10 / 100 = 4, 17 wide at 0, 20, 40, 60
      {10, 0, Segments(0, 17, 3, '#')},
      {10, 100, Segments(10, 17, 3, '#')},
      {10, 250, Segments(10, 17, 3, '#')},  // cut to 100
      {7, 100, Segments(7, 25, 3, '#')},    // 28 wide: 4 pixels left over at the right
      {100, 100, Segments(100, 1, 1, '#')},  // 2 wide: the gap leaves 1
      {300, 100, Segments(200, 1, 0, '#')},  // more segments than pixels: one a pixel
      {0, 100, Segments(5, 37, 3, '#')},     // 0 segments refused: the 5 before stay
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.segments << " segments at " << c.percent << " %");
    MvProgressBar b;
    Place(b, c.segments);
    b.SetPercentage(c.percent);
    Frame();
    EXPECT_EQ(Row(), c.row);
    EXPECT_EQ(b.Percentage(), std::min(c.percent, 100u));
    b.UnregisterThis();
    scene->ForceRedraw();
    Frame();
  }
}

TEST_F(ProgressBarTest, EveryPercentageRedrawsOnceAndARebuildDrawsAsBefore) {
  MvProgressBar b;
  Place(b, 10);
  b.SetPercentage(30);
  Frame();
  Frame();
  EXPECT_FALSE(b.NeedsRedraw());
  b.SetPercentage(30);
  EXPECT_TRUE(b.NeedsRedraw()) << "the same value still redraws";
  Frame();
  b.SetPercentage(60);
  Frame();
  EXPECT_EQ(Row(), Segments(6, 17, 3, '#'));
  ExpectDrawsAsBeforeAfterRebuilds(RECT{kLeft, 200, kLeft + 200, 220});
}

// The bar draws only the segments whose state changed, as long as the canvas keeps the others.
TEST_F(ProgressBarTest, ACanvasMadeAfreshShowsEveryFilledSegment) {
  MvProgressBar b;
  Place(b, 10);
  b.SetPercentage(60);
  Frame();
  Frame();
  b.Init(200, 20);  // the same size, erased
  b.SetPercentage(70);
  Frame();
  EXPECT_EQ(Row(), Segments(7, 17, 3, '#'));
}

}  // namespace
