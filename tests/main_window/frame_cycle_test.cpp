// The frame cycle of a started game: the frame-rate measurement, pacing in both forms, what Flip
// presents, and the back-buffer helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "vantor/surface.h"

namespace {

// Flips with the virtual clock moved by stepMs before each one.
void FlipTimes(int flips, DWORD stepMs) {
  for (int i = 0; i < flips; ++i) {
    // The step comes before the flip, so the flip that starts the timer leaves its own step
    // unmeasured and the flip that takes the rate includes its own.
    vt::AdvanceClock(stepMs);
    VANTOR::Flip();
  }
}

// The plain rate is 10 intervals * 1000 / measuredMs: 200 ms give 50 and 100 ms give 100. Two
// cases depart from it: 1000 ms would give 10 but 25 is expected, and 0 ms, where there is nothing
// to divide by, expects 60.
struct RateCase {
  const char* name;
  DWORD measuredMs;  // spread over the 10 measured flip intervals
  unsigned rate;
};

class FrameRateTest : public MainWindowTest, public ::testing::WithParamInterface<RateCase> {};

// The 4th flip after a restart starts the timer, the 14th takes the rate; the old one stays
// readable meanwhile.
TEST_P(FrameRateTest, TenFlipIntervalsGiveTheRate) {
  VANTOR::SetDispMode(VANTOR::DISPLAY_640x480x32);
  StartGame(true);  // the window-primary flip takes no time of its own
  // A first full measurement, 10 * 20 ms = 200 ms, leaves a known old rate of 50 to watch during
  // the next one.
  FlipTimes(14, 20);
  ASSERT_EQ(VANTOR::FramesPerSecond(), 50u);
  VANTOR::RestartFrameRate();
  // These long steps would pull the result far down if even one of them were counted.
  FlipTimes(4, 1000);  // before the timer starts: not measured
  // Flips 5 to 13 close nine of the ten intervals, and none of them may touch the old rate yet.
  for (int flip = 5; flip <= 13; ++flip) {
    FlipTimes(1, GetParam().measuredMs / 10);
    EXPECT_EQ(VANTOR::FramesPerSecond(), 50u) << "flip " << flip;
  }
  // The last interval takes whatever the division by 10 left over, so the total is exactly
  // measuredMs.
  FlipTimes(1, GetParam().measuredMs - 9 * (GetParam().measuredMs / 10));
  EXPECT_EQ(VANTOR::FramesPerSecond(), GetParam().rate);
}

INSTANTIATE_TEST_SUITE_P(Rates, FrameRateTest,
                         ::testing::Values(RateCase{"TwoHundredMs", 200, 50}, RateCase{"OneSecond", 1000, 25},
                                           RateCase{"HundredMs", 100, 100}, RateCase{"SameMs", 0, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, RateIsRefreshedEveryThirteenFlips) {
  StartGame(true);
  VANTOR::RestartFrameRate();
  // With the clock standing still the rate comes out as 60, which differs from the 50 expected
  // later and so makes the refresh visible.
  FlipTimes(14, 0);
  ASSERT_EQ(VANTOR::FramesPerSecond(), 60u);
  FlipTimes(12, 20);
  EXPECT_EQ(VANTOR::FramesPerSecond(), 60u);
  FlipTimes(1, 20);  // the 13th flip after a rate: 10 intervals of 20 ms since step 3
  EXPECT_EQ(VANTOR::FramesPerSecond(), 50u);
}

// --- Pacing.

TEST_F(MainWindowTest, WindowedGameRunsAFrameEveryTwentyMilliseconds) {
  StartGame(true);
  std::vector<DWORD> times;
  RunLoop(30, [&](TestGame&) {
    times.push_back(GetTickCount());
    // The time is pushed first, so this fires once, in the tenth frame.
    if (times.size() == 10) vt::headless::MoveMouse(5, 5);  // messages between frames change nothing
  });
  // A loop that ended early would leave fewer times, and with none at all the checks below would
  // pass without testing anything.
  ASSERT_EQ(times.size(), 30u);
  for (std::size_t i = 1; i < times.size(); ++i) {
    EXPECT_GE(times[i] - times[i - 1], 20u) << "frame " << i;
    EXPECT_LE(times[i] - times[i - 1], 22u) << "frame " << i;
  }
}

TEST_F(MainWindowTest, FullScreenGameRunsFramesBackToBack) {
  StartGame(false);
  std::vector<DWORD> times;
  RunLoop(30, [&](TestGame&) { times.push_back(GetTickCount()); });
  ASSERT_EQ(times.size(), 30u);
  // Only an upper bound: on the virtual clock two frames may fall in the same millisecond.
  for (std::size_t i = 1; i < times.size(); ++i) EXPECT_LE(times[i] - times[i - 1], 2u) << "frame " << i;
}

}  // namespace

namespace {

// --- What Flip presents.

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);
// COLORREF keeps red in its low byte, XRGB keeps blue there: kRed is 0x0000FF, the same number as
// kBluePixel. Compare pixels only with these constants, never with the COLORREF ones.
constexpr std::uint32_t kRedPixel = 0xFF0000;  // XRGB
constexpr std::uint32_t kBluePixel = 0x0000FF;
constexpr std::uint32_t kGreenPixel = 0x00FF00;
constexpr std::uint32_t kBlackPixel = 0x000000;

std::uint32_t BackPixel(int x, int y) {
  MvPixel pixel{};
  EXPECT_TRUE(VANTOR::BackBuffer().GetPixel(x, y, pixel));
  // The top byte of an XRGB pixel carries no colour, so it is masked off before comparing.
  return pixel.raw & 0xFFFFFF;
}

std::uint32_t ShownPixel(int x, int y) {
  const vt::headless::Frame* frame = vt::headless::LastFrame(VANTOR::GetHwnd());
  // No masked pixel can equal this value, so a missing frame or a point beyond its size fails the
  // comparison instead of passing as black. The test must have started the game with at least one
  // kept frame.
  if (!frame || x >= frame->width || y >= frame->height) return 0xFFFFFFFF;
  return frame->Pixel(x, y) & 0xFFFFFF;
}

class PictureTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // Set before the test body calls StartGame, so the game starts in this mode.
    VANTOR::SetDispMode(VANTOR::DISPLAY_640x480x32);  // raw pixels read as XRGB
  }
};

TEST_F(MainWindowTest, FlipBeforeStartUpChangesNothing) {
  VANTOR::Flip();
  EXPECT_EQ(VANTOR::GetCurrFrame(), 0u);
  EXPECT_EQ(VANTOR::FramesPerSecond(), 0u);
  EXPECT_EQ(VANTOR::Kernel().frameRateStep, 0);
  EXPECT_EQ(vt::headless::FrameCount(), 0u);
}

TEST_F(MainWindowTest, FlipWithTheSwitchOffChangesNothing) {
  StartGame(true, 1);
  VANTOR::KernelState& k = VANTOR::Kernel();
  // Start-up may already have flipped, so the counters are compared with their values here and not
  // with zero.
  const unsigned long frames = VANTOR::GetCurrFrame();
  const int step = k.frameRateStep;
  const std::size_t presented = vt::headless::FrameCount();
  k.flipEnabled = false;
  FlipTimes(20, 5);
  EXPECT_EQ(VANTOR::GetCurrFrame(), frames);
  EXPECT_EQ(k.frameRateStep, step);
  EXPECT_EQ(vt::headless::FrameCount(), presented);
  k.flipEnabled = true;
  VANTOR::Flip();
  // Exactly one more: the flips made while the switch was off are not made up for.
  EXPECT_EQ(VANTOR::GetCurrFrame(), frames + 1);
}

TEST_F(PictureTest, WindowPrimaryFlipShowsTheBackBufferAndSwapsThePair) {
  StartGame(true, 1);
  // The swap checked below belongs to this way of presenting, so another one must stop the test
  // here.
  ASSERT_TRUE(VANTOR::Kernel().bWindowedPrimary);
  VANTOR::BackBuffer().Fill(kRed, kRed);
  VANTOR::Flip();
  EXPECT_EQ(ShownPixel(0, 0), kRedPixel);
  VANTOR::BackBuffer().Fill(kBlue, kBlue);
  VANTOR::Flip();
  EXPECT_EQ(ShownPixel(0, 0), kBluePixel);
  EXPECT_EQ(ShownPixel(639, 479), kBluePixel);
  // Red went to the front with the first flip, blue was drawn on the other surface, and the second
  // flip brought the red one back.
  EXPECT_EQ(BackPixel(0, 0), kRedPixel);  // the frame before last
}

TEST_F(PictureTest, WindowPrimaryFramesFollowTheMovedWindow) {
  StartGame(true, 1);
  const HWND hwnd = VANTOR::GetHwnd();
  RECT outer{};
  GetWindowRect(hwnd, &outer);
  // MoveWindow takes the outer size, so passing it back unchanged moves the window and keeps the
  // client area as it was.
  MoveWindow(hwnd, 200, 150, outer.right - outer.left, outer.bottom - outer.top, TRUE);
  VANTOR::BackBuffer().Fill(kGreen, kGreen);
  VANTOR::Flip();
  EXPECT_EQ(ShownPixel(0, 0), kGreenPixel);
  EXPECT_EQ(ShownPixel(639, 479), kGreenPixel);
}

TEST_F(PictureTest, BlankingKeepsItsColourWhenSwitchedOff) {
  StartGame(true, 1);
  VANTOR::BlankPlayingArea(true, kGreen);
  // Red is passed only to show that the colour argument is ignored when switching off.
  VANTOR::BlankPlayingArea(false, kRed);
  EXPECT_FALSE(VANTOR::Kernel().blankPlayingArea);
  EXPECT_EQ(VANTOR::Kernel().blankColour, kGreen);
}

TEST_F(PictureTest, BlankingFillsOnlyThePlayfield) {
  StartGame(true, 1);
  VANTOR::SetPlayfield(CRect(10, 10, 50, 40));
  VANTOR::BackBuffer().Fill(0, 0);
  VANTOR::BlankPlayingArea(true, kGreen);
  // No Flip is called here: the frame read below is the one SpriteFlip presents.
  VANTOR::SpriteFlip();
  EXPECT_EQ(ShownPixel(10, 10), kGreenPixel);
  // Right and bottom are exclusive: (49, 39) is the last pixel of the playfield and (50, 40) the
  // first beyond it.
  EXPECT_EQ(ShownPixel(49, 39), kGreenPixel);
  EXPECT_EQ(ShownPixel(50, 40), kBlackPixel);
  EXPECT_EQ(ShownPixel(5, 5), kBlackPixel);
}

struct RectCase {
  const char* name;
  RECT rect;
  bool clip;
  POINT inside;   // drawn
  POINT outside;  // left alone
};

class DrawRectTest : public PictureTest, public ::testing::WithParamInterface<RectCase> {};

TEST_P(DrawRectTest, ClipsToThePlayfieldWhenAsked) {
  StartGame(true, 1);
  VANTOR::SetPlayfield(CRect(100, 100, 200, 200));
  VANTOR::BackBuffer().Fill(0, 0);
  const RectCase& c = GetParam();
  VANTOR::DrawRectToBack(c.rect, kBlue, kBlue, c.clip);
  // A negative inside point marks a case in which nothing may be drawn.
  if (c.inside.x >= 0) {
    EXPECT_EQ(BackPixel(c.inside.x, c.inside.y), kBluePixel);
  }
  EXPECT_EQ(BackPixel(c.outside.x, c.outside.y), kBlackPixel);
}

// The playfield is 100 to 200 both ways, right and bottom exclusive. The same rectangle at 300 is
// drawn unclipped and vanishes when clipped. The one from 150 to 260 is cut at 200, so (199, 199)
// is blue and (200, 200) stays black. The one starting at x = 200 only shares the edge, which
// leaves nothing to draw.
INSTANTIATE_TEST_SUITE_P(
    Rects, DrawRectTest,
    ::testing::Values(RectCase{"Unclipped", {300, 300, 340, 340}, false, {320, 320}, {299, 299}},
                      RectCase{"ClippedInside", {120, 120, 140, 140}, true, {130, 130}, {140, 140}},
                      RectCase{"ClippedAcrossTheEdge", {150, 150, 260, 260}, true, {199, 199}, {200, 200}},
                      RectCase{"ClippedWhollyOutside", {300, 300, 340, 340}, true, {-1, -1}, {320, 320}},
                      RectCase{"ClippedTouchingOnly", {200, 100, 240, 200}, true, {-1, -1}, {210, 150}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
