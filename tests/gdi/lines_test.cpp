// MoveToEx, LineTo and Polyline: 1-pixel lines without their end point, wide lines centred on
// the ideal line, and lines reaching far beyond the buffer.
#include <gtest/gtest.h>

#include <climits>

#include "canvas.h"

namespace vt::gdi::test {
namespace {

void Line(HDC dc, POINT from, POINT to) {
  MoveToEx(dc, from.x, from.y, nullptr);
  LineTo(dc, to.x, to.y);
}

struct ThinCase {
  const char* name;
  POINT from, to;
  std::initializer_list<const char*> picture;
};

class ThinLines : public ::testing::TestWithParam<std::tuple<PixelFormat, ThinCase>> {};

// The whole 7 x 5 buffer is compared, so a stray pixel fails as surely as a missing one. Direction
// matters: between x = 1 and x = 5, the rightward line paints 1 to 4 and the leftward one 5 to 2.
TEST_P(ThinLines, LeaveOutTheEndPoint) {
  const auto& [format, c] = GetParam();
  Canvas canvas(7, 5, format);
  Tools tools(canvas.dc(), CreatePen(PS_SOLID, 1, kRed), CreateSolidBrush(kGreen));
  Line(canvas.dc(), c.from, c.to);
  EXPECT_EQ(canvas.Picture(), Pic(c.picture));
  EXPECT_TRUE(canvas.PaddingIntact());
}

// Sloping lines take the nearest pixel at each step along the longer axis. Shallow climbs a third
// of a row per column: columns 0 and 1 round to row 0, columns 2 to 4 to row 1, column 5 to row 2,
// and column 6 is the end point left out. In Steep, the halves at rows 1 and 3 go to the higher
// column.
const ThinCase kThinCases[] = {
    {"Rightward", {1, 2}, {5, 2}, {".......", ".......", ".RRRR..", ".......", "......."}},
    {"Leftward", {5, 2}, {1, 2}, {".......", ".......", "..RRRR.", ".......", "......."}},
    {"Down", {3, 0}, {3, 4}, {"...R...", "...R...", "...R...", "...R...", "......."}},
    {"Up", {3, 4}, {3, 0}, {".......", "...R...", "...R...", "...R...", "...R..."}},
    {"Diagonal", {0, 0}, {4, 4}, {"R......", ".R.....", "..R....", "...R...", "......."}},
    {"AntiDiagonal", {6, 0}, {2, 4}, {"......R", ".....R.", "....R..", "...R...", "......."}},
    {"Shallow", {0, 0}, {6, 2}, {"RR.....", "..RRR..", ".....R.", ".......", "......."}},
    {"Steep", {0, 0}, {2, 4}, {"R......", ".R.....", ".R.....", "..R....", "......."}},
    {"ZeroLength", {3, 3}, {3, 3}, {".......", ".......", ".......", ".......", "......."}},
    {"AcrossTheBuffer", {-3, 1}, {10, 1}, {".......", "RRRRRRR", ".......", ".......", "......."}},
    {"InFromOutside", {-2, -2}, {3, 3}, {"R......", ".R.....", "..R....", ".......", "......."}},
    {"OutToTheRight", {4, 4}, {9, -1}, {".......", ".......", "......R", ".....R.", "....R.."}},
};

// Each of the 12 cases runs in both pixel formats, giving 24 tests with names such as
// RGB565_Rightward.
INSTANTIATE_TEST_SUITE_P(
    Gdi, ThinLines,
    ::testing::Combine(::testing::Values(PixelFormat::RGB565, PixelFormat::XRGB8888),
                       ::testing::ValuesIn(kThinCases)),
    [](const auto& info) {
      return FormatName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
    });

TEST(GdiLines, CurrentPositionFollowsTheLines) {
  Canvas canvas(6, 5, PixelFormat::XRGB8888);
  HDC dc = canvas.dc();
  // Filled with -1 so that the (0, 0) read below must have been written by MoveToEx.
  POINT old{-1, -1};
  EXPECT_TRUE(MoveToEx(dc, 1, 1, &old));
  EXPECT_EQ(old.x, 0);  // a context starts at (0, 0)
  EXPECT_EQ(old.y, 0);
  // Joined lines draw every corner exactly once and close the box.
  LineTo(dc, 4, 1);
  // The line before stopped short of (4, 1) but left the current position there, so this one
  // paints that corner as its first pixel. The fourth line ends at (1, 1), which the first has
  // already painted.
  LineTo(dc, 4, 3);
  LineTo(dc, 1, 3);
  LineTo(dc, 1, 1);
  POINT now{};
  EXPECT_TRUE(GetCurrentPositionEx(dc, &now));
  EXPECT_EQ(now.x, 1);
  EXPECT_EQ(now.y, 1);
  const std::string box = Pic({"......", ".KKKK.", ".K..K.", ".KKKK.", "......"});
  EXPECT_EQ(canvas.Picture(), box);

  // Polyline draws the same, without touching the current position.
  Canvas other(6, 5, PixelFormat::XRGB8888);
  // Parked at a point that is not on the path, so a Polyline that moved the position would show.
  MoveToEx(other.dc(), 5, 4, nullptr);
  // The fifth point repeats the first, since Polyline does not close a figure by itself.
  const POINT path[] = {{1, 1}, {4, 1}, {4, 3}, {1, 3}, {1, 1}};
  EXPECT_TRUE(Polyline(other.dc(), path, 5));
  EXPECT_EQ(other.Picture(), box);
  GetCurrentPositionEx(other.dc(), &now);
  EXPECT_EQ(now.x, 5);
  EXPECT_EQ(now.y, 4);
  // A single point makes no segment, and the call reports failure.
  EXPECT_FALSE(Polyline(other.dc(), path, 1));
}

TEST(GdiLines, NullPenDrawsNothingButMoves) {
  Canvas canvas(5, 3, PixelFormat::RGB565);
  SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
  MoveToEx(canvas.dc(), 0, 1, nullptr);
  EXPECT_TRUE(LineTo(canvas.dc(), 5, 1));
  // All 5 x 3 = 15 pixels are still paper, although LineTo reported success.
  EXPECT_EQ(canvas.Count(kPaper), 15);
  POINT now{};
  GetCurrentPositionEx(canvas.dc(), &now);
  EXPECT_EQ(now.x, 5);
}

// Only the first pixel and a minimum of 8 pixels of each kind are fixed; the exact dash lengths
// are left open. The line ends at column 40, just outside, so it spans all 40 columns.
TEST(GdiLines, DashedAndDottedPensLeaveGaps) {
  for (int style : {PS_DASH, PS_DOT}) {
    Canvas canvas(40, 1, PixelFormat::XRGB8888);
    Tools tools(canvas.dc(), CreatePen(style, 1, kRed), CreateSolidBrush(kGreen));
    Line(canvas.dc(), {0, 0}, {40, 0});
    EXPECT_EQ(canvas.At(0, 0), kRed) << style;
    EXPECT_GE(canvas.Count(kRed), 8) << style;
    EXPECT_GE(canvas.Count(kPaper), 8) << style;
  }
}

// ---- Wide lines ------------------------------------------------------------------------------

class WideLines : public ::testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(Gdi, WideLines, ::testing::Values(2, 3, 4, 5, 6, 9),
                         [](const auto& info) { return "Width" + std::to_string(info.param); });

// The w pixels a line of width w covers across a coordinate c: centred, the extra one of an
// even width on the low side.
int FirstCovered(int c, int w) { return c - w / 2; }

TEST_P(WideLines, HorizontalCoversExactlyItsWidthInRows) {
  const int w = GetParam();
  Canvas canvas(32, 24, PixelFormat::XRGB8888);
  Tools tools(canvas.dc(), CreatePen(PS_SOLID, w, kRed), CreateSolidBrush(kGreen));
  Line(canvas.dc(), {10, 12}, {20, 12});
  // Column 15 is midway between the ends, clear of the rounding even at width 9.
  for (int y = 0; y < 24; ++y) {
    const bool covered = y >= FirstCovered(12, w) && y < FirstCovered(12, w) + w;
    EXPECT_EQ(canvas.At(15, y) == kRed, covered) << "row " << y;
  }
  // Round ends reach half the width past both end points.
  for (int x = 0; x < 32; ++x) {
    // Unlike a thin line, a wide one covers its end point. At width 4 the span runs from 10 - 2 =
    // 8 to 20 - 2 + 3 = 21.
    const bool covered = x >= FirstCovered(10, w) && x < FirstCovered(20, w) + w;
    EXPECT_EQ(canvas.At(x, 12) == kRed, covered) << "column " << x;
  }
}

TEST_P(WideLines, VerticalCoversExactlyItsWidthInColumns) {
  const int w = GetParam();
  Canvas canvas(24, 32, PixelFormat::RGB565);
  Tools tools(canvas.dc(), CreatePen(PS_SOLID, w, kRed), CreateSolidBrush(kGreen));
  // Drawn upwards, so the covered columns must not depend on the direction of the line.
  Line(canvas.dc(), {12, 20}, {12, 10});
  for (int x = 0; x < 24; ++x) {
    const bool covered = x >= FirstCovered(12, w) && x < FirstCovered(12, w) + w;
    EXPECT_EQ(canvas.At(x, 15) == kRed, covered) << "column " << x;
  }
}

TEST(GdiLines, WideDiagonalIsSymmetricAndAsThickAsItsPen) {
  Canvas canvas(31, 26, PixelFormat::XRGB8888);
  Tools tools(canvas.dc(), CreatePen(PS_SOLID, 5, kRed), CreateSolidBrush(kGreen));
  // 20 across and 15 down make a length of 25.
  Line(canvas.dc(), {5, 5}, {25, 20});  // 25 long
  for (int y = 0; y < 26; ++y) {
    for (int x = 0; x < 31; ++x) {
      // A half turn about the buffer's centre takes (x, y) to (30 - x, 25 - y) and swaps the two
      // end points, (5, 5) and (25, 20). The picture must therefore map onto itself.
      EXPECT_EQ(canvas.At(x, y), canvas.At(30 - x, 25 - y)) << x << "," << y;
    }
  }
  // About length x width plus the round ends (25 * 5 + pi * 2.5^2 = 145).
  EXPECT_NEAR(canvas.Count(kRed), 145, 10);
  EXPECT_EQ(canvas.At(15, 12), kRed);
}

// ---- Lines far beyond the buffer ---------------------------------------------------------------

struct FarCase {
  const char* name;
  int width;
  POINT from, to;
  int painted;  // pixels of the 32 x 24 buffer the line covers
};

class FarLines : public ::testing::TestWithParam<FarCase> {};

// The coordinates reach the limits of int, so walking such a line pixel by pixel, or subtracting
// its ends in 32 bits, would not do.
TEST_P(FarLines, AreClippedByArithmetic) {
  const FarCase& c = GetParam();
  Canvas canvas(32, 24, PixelFormat::RGB565);
  Tools tools(canvas.dc(), CreatePen(PS_SOLID, c.width, kRed), CreateSolidBrush(kGreen));
  Line(canvas.dc(), c.from, c.to);
  EXPECT_EQ(canvas.Count(kRed), c.painted);
  EXPECT_TRUE(canvas.PaddingIntact());
  POINT now{};
  GetCurrentPositionEx(canvas.dc(), &now);
  // Clipping affects only what is painted; the current position is the end point as given.
  EXPECT_EQ(now.x, c.to.x);
  EXPECT_EQ(now.y, c.to.y);
}

// The diagonal paints one pixel in each of 24 rows, and a row 32 pixels, or 96 at width 3.
// MissesTheBuffer keeps x + y = -1, so no pixel has both coordinates at 0 or above. At x = -5,
// width 7 covers -8 to -2 and stays outside. The width 9 diagonal covers 13 pixels across a row,
// offsets -6 to 6: seven full diagonals of 24 make 168, and the six cut short at the corner add 23
// + 22 + 21 + 20 + 19 + 18 = 123, together 291.
INSTANTIATE_TEST_SUITE_P(
    Gdi, FarLines,
    ::testing::Values(
        FarCase{"CornerToCorner", 1, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, 24},
        FarCase{"AlongARow", 1, {-1000000000, 5}, {1000000000, 5}, 32},
        FarCase{"AlongARowWide", 3, {-1000000000, 5}, {1000000000, 5}, 96},
        FarCase{"SteepAcross", 1, {3, -2000000000}, {4, 2000000000}, 24},
        FarCase{"MissesTheBuffer", 1, {INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}, 0},
        FarCase{"BesideTheBuffer", 1, {-5, -1000000}, {-5, 1000000}, 0},
        FarCase{"BesideTheBufferWide", 7, {-5, -1000000}, {-5, 1000000}, 0},
        FarCase{"WideCornerToCorner", 9, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, 291}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vt::gdi::test
