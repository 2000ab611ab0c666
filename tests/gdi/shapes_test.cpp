// Pixels, colour conversion, rectangles, polygons, ellipses and clipping, at both pixel formats.
#include <gtest/gtest.h>

#include <climits>

#include "canvas.h"

namespace vt::gdi::test {
namespace {

class Shapes : public ::testing::TestWithParam<PixelFormat> {
 protected:
  PixelFormat format() const { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Gdi, Shapes,
                         ::testing::Values(PixelFormat::RGB565, PixelFormat::XRGB8888),
                         [](const auto& info) { return FormatName(info.param); });

// ---- Colour conversion and single pixels --------------------------------------------------

struct Conversion {
  PixelFormat format;
  COLORREF colour;
  std::uint32_t pixel;
  COLORREF readBack;
};

TEST(GdiPixels, ColourConversionBothWays) {
  // For RGB565, 0x12, 0x34 and 0x56 shift down to 5, 6 and 5 bits: 2, 13 and 10. Packed, 2 << 11 |
  // 13 << 5 | 10 is 0x11AA. Reading back, blue 10 becomes 10 << 3 | 10 >> 2 = 0x52.
  const Conversion cases[] = {
      {PixelFormat::RGB565, RGB(255, 0, 0), 0xF800, RGB(255, 0, 0)},
      {PixelFormat::RGB565, RGB(0, 255, 0), 0x07E0, RGB(0, 255, 0)},
      {PixelFormat::RGB565, RGB(0, 0, 255), 0x001F, RGB(0, 0, 255)},
      {PixelFormat::RGB565, RGB(255, 255, 255), 0xFFFF, RGB(255, 255, 255)},
      // Low bits are lost; reading back repeats each channel's high bits into them.
      {PixelFormat::RGB565, RGB(0x12, 0x34, 0x56), 0x11AA, RGB(0x10, 0x34, 0x52)},
      {PixelFormat::RGB565, RGB(0x87, 0x43, 0x09), 0x8201, RGB(0x84, 0x41, 0x08)},
      {PixelFormat::XRGB8888, RGB(0x12, 0x34, 0x56), 0x123456, RGB(0x12, 0x34, 0x56)},
      {PixelFormat::XRGB8888, RGB(255, 0, 0), 0xFF0000, RGB(255, 0, 0)},
      // The top byte of a colour value is not a colour.
      {PixelFormat::XRGB8888, 0xFF000000 | RGB(0, 0, 255), 0x0000FF, RGB(0, 0, 255)},
  };
  for (const Conversion& c : cases) {
    SCOPED_TRACE(FormatName(c.format) + " " + std::to_string(c.colour));
    EXPECT_EQ(ToPixel(c.colour, c.format), c.pixel);
    EXPECT_EQ(FromPixel(c.pixel, c.format), c.readBack);
  }
}

TEST_P(Shapes, SetPixelWritesTheFormatsValueAndGetPixelReadsItBack) {
  Canvas canvas(3, 2, format());
  const COLORREF colour = RGB(0x12, 0x34, 0x56);
  EXPECT_TRUE(SetPixelV(canvas.dc(), 2, 1, colour));
  EXPECT_EQ(canvas.Raw(2, 1), ToPixel(colour, format()));
  // RGB565 loses low bits of this colour, so the read-back is compared with the round trip and not
  // with `colour`.
  EXPECT_EQ(GetPixel(canvas.dc(), 2, 1), FromPixel(ToPixel(colour, format()), format()));
  EXPECT_EQ(SetPixel(canvas.dc(), 0, 0, colour), GetPixel(canvas.dc(), 2, 1));
  EXPECT_EQ(canvas.Picture(), Pic({"?..", "..?"}));
  EXPECT_TRUE(canvas.PaddingIntact());
}

TEST_P(Shapes, PixelsOutsideTheBufferAreRefused) {
  Canvas canvas(3, 2, format());
  // One step past each edge, then extremes for which an offset such as y * pitch would overflow an
  // int.
  const POINT outside[] = {{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {INT_MAX, INT_MAX}, {INT_MIN, 0}};
  for (POINT p : outside) {
    EXPECT_FALSE(SetPixelV(canvas.dc(), p.x, p.y, kRed));
    EXPECT_EQ(SetPixel(canvas.dc(), p.x, p.y, kRed), CLR_INVALID);
    EXPECT_EQ(GetPixel(canvas.dc(), p.x, p.y), CLR_INVALID);
  }
  EXPECT_EQ(canvas.Count(kPaper), 6);
  EXPECT_TRUE(canvas.PaddingIntact());
}

// ---- Rectangle -----------------------------------------------------------------------------

struct RectCase {
  const char* name;
  int penStyle, penWidth;
  bool hollowBrush;
  RECT box;
  // An initializer_list does not own its elements. Copies of a case point to the array behind
  // kRectCases, which lives as long as the program; a case built as a temporary would leave its
  // copies dangling.
  std::initializer_list<const char*> picture;
};

class Rectangles : public ::testing::TestWithParam<std::tuple<PixelFormat, RectCase>> {};

TEST_P(Rectangles, CoverExactlyTheirPixels) {
  const auto& [format, c] = GetParam();
  const std::string expected = Pic(c.picture);
  // The picture sets the canvas size: its first row gives the width and the number of rows the
  // height, so all rows of a case need the same length.
  Canvas canvas(static_cast<int>(std::strlen(*c.picture.begin())),
                static_cast<int>(c.picture.size()), format);
  Tools tools(canvas.dc(), CreatePen(c.penStyle, c.penWidth, kRed),
              c.hollowBrush ? static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))
                            : CreateSolidBrush(kGreen));
  EXPECT_TRUE(Rectangle(canvas.dc(), c.box.left, c.box.top, c.box.right, c.box.bottom));
  EXPECT_EQ(canvas.Picture(), expected);
  EXPECT_TRUE(canvas.PaddingIntact());
}

// Right and bottom are exclusive: {1, 1, 5, 4} covers x 1 to 4 and y 1 to 3, and with the null pen
// one column and one row less. The 3-wide pen on {2, 2, 8, 8} follows pixels 2 and 7 and covers 1
// to 3 and 6 to 8, which leaves 4 and 5 to the brush. With INT_MIN corners, a 9-wide pen would
// reach 4 pixels below INT_MIN, so int arithmetic would overflow.
const RectCase kRectCases[] = {
    {"PenAndBrush", PS_SOLID, 1, false, {1, 1, 5, 4},
     {".......",
      ".RRRR..",
      ".RGGR..",
      ".RRRR..",
      "......."}},
    {"CornersGivenBackwards", PS_SOLID, 1, false, {5, 4, 1, 1},
     {".......",
      ".RRRR..",
      ".RGGR..",
      ".RRRR..",
      "......."}},
    {"NullPenFillsOneLessRightAndBottom", PS_NULL, 1, false, {1, 1, 5, 4},
     {".......",
      ".GGG...",
      ".GGG...",
      ".......",
      "......."}},
    {"HollowBrushLeavesTheInside", PS_SOLID, 1, true, {1, 1, 5, 4},
     {".......",
      ".RRRR..",
      ".R..R..",
      ".RRRR..",
      "......."}},
    {"OnePixel", PS_SOLID, 1, false, {2, 1, 3, 2},
     {".....",
      "..R..",
      "....."}},
    {"ZeroWidthDrawsNothing", PS_SOLID, 1, false, {2, 0, 2, 3},
     {".....",
      ".....",
      "....."}},
    {"WidePenCentredOnTheOutline", PS_SOLID, 3, false, {2, 2, 8, 8},
     {"..........",
      ".RRRRRRRR.",
      ".RRRRRRRR.",
      ".RRRRRRRR.",
      ".RRRGGRRR.",
      ".RRRGGRRR.",
      ".RRRRRRRR.",
      ".RRRRRRRR.",
      ".RRRRRRRR.",
      ".........."}},
    {"ClippedAtTheTopLeft", PS_SOLID, 1, false, {-5, -5, 3, 2},
     {"GGR...",
      "RRR...",
      "......"}},
    {"ClippedAtTheBottomRight", PS_SOLID, 1, false, {3, 1, 100, 100},
     {"......",
      "...RRR",
      "...RGG"}},
    {"HugeCoordinatesFillEverything", PS_SOLID, 1, false, {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
     {"GGGG",
      "GGGG"}},
    {"HugeWithAWidePen", PS_SOLID, 9, false, {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
     {"GGGG",
      "GGGG"}},
    {"HugeWithANullPen", PS_NULL, 1, false, {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
     {"GGGG",
      "GGGG"}},
};

INSTANTIATE_TEST_SUITE_P(
    Gdi, Rectangles,
    ::testing::Combine(::testing::Values(PixelFormat::RGB565, PixelFormat::XRGB8888),
                       ::testing::ValuesIn(kRectCases)),
    [](const auto& info) {
      return FormatName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
    });

TEST_P(Shapes, FillRectFillsRightAndBottomExclusive) {
  Canvas canvas(6, 4, format());
  HBRUSH green = CreateSolidBrush(kGreen);
  const RECT box{1, 1, 4, 3};
  EXPECT_TRUE(FillRect(canvas.dc(), &box, green));
  // Rectangle swaps corners given backwards; FillRect treats them as an empty box and still
  // reports success.
  const RECT inverted{4, 3, 1, 1};
  EXPECT_TRUE(FillRect(canvas.dc(), &inverted, green));  // empty: nothing
  EXPECT_TRUE(FillRect(canvas.dc(), &box, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))));
  EXPECT_EQ(canvas.Picture(), Pic({"......", ".GGG..", ".GGG..", "......"}));
  // Rows 2 and 3 turn black across the full width, over the lower green row. INT_MAX - INT_MIN
  // does not fit an int, so the box must be clipped before its width is taken in that type.
  const RECT huge{INT_MIN, 2, INT_MAX, INT_MAX};
  EXPECT_TRUE(FillRect(canvas.dc(), &huge, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
  EXPECT_EQ(canvas.Picture(), Pic({"......", ".GGG..", "KKKKKK", "KKKKKK"}));
  EXPECT_TRUE(canvas.PaddingIntact());
  DeleteObject(green);
}

// ---- Clip rectangle ------------------------------------------------------------------------

TEST_P(Shapes, ClipRestrictsDrawingAndReading) {
  Canvas canvas(6, 4, format());
  const RECT clip{1, 1, 4, 3};
  ASSERT_TRUE(SetClip(canvas.dc(), &clip));
  const RECT all{0, 0, 6, 4};
  FillRect(canvas.dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(canvas.Picture(), Pic({"......", ".KKK..", ".KKK..", "......"}));
  EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), CLR_INVALID);
  EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), kBlack);
  // x = 4 is the clip's right edge, which is exclusive.
  EXPECT_FALSE(SetPixelV(canvas.dc(), 4, 1, kRed));

  // A clip larger than the buffer is the buffer; an inverted one shows nothing.
  const RECT larger{-100, -100, 100, 100};
  SetClip(canvas.dc(), &larger);
  EXPECT_TRUE(SetPixelV(canvas.dc(), 5, 3, kRed));
  const RECT inverted{4, 3, 1, 1};
  SetClip(canvas.dc(), &inverted);
  // White would show up if the inverted clip were straightened out or taken for no clip.
  FillRect(canvas.dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(canvas.Count(kWhite), 0);

  SetClip(canvas.dc(), nullptr);
  EXPECT_TRUE(SetPixelV(canvas.dc(), 0, 0, kBlue));
  // One mark from each stage: B after the clip was removed, the K block from the first clip, R
  // from the oversized one.
  EXPECT_EQ(canvas.Picture(), Pic({"B.....", ".KKK..", ".KKK..", ".....R"}));
  EXPECT_TRUE(canvas.PaddingIntact());
}

TEST_P(Shapes, ClipAppliesToLinesAndText) {
  Canvas canvas(8, 6, format());
  const RECT clip{2, 2, 5, 4};
  SetClip(canvas.dc(), &clip);
  HPEN wide = CreatePen(PS_SOLID, 3, kRed);
  HGDIOBJ old = SelectObject(canvas.dc(), wide);
  MoveToEx(canvas.dc(), 0, 3, nullptr);
  // A pen 3 wide at y = 3 covers rows 2 to 4 and the line runs the full width, so it crosses the
  // clip's left, right and bottom edges.
  LineTo(canvas.dc(), 8, 3);
  SelectObject(canvas.dc(), old);
  DeleteObject(wide);
  TextOutA(canvas.dc(), 0, 0, "##", 2);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 2 && x < 5 && y >= 2 && y < 4;
      if (!inside) {
        EXPECT_EQ(canvas.At(x, y), kPaper) << x << "," << y;
      }
    }
  }
  // The text may paint over the line, so the colours are summed; the check makes sure the loop did
  // not pass because nothing was drawn.
  EXPECT_GT(canvas.Count(kRed) + canvas.Count(kWhite) + canvas.Count(kBlack), 0);
}

// ---- Polygon -------------------------------------------------------------------------------

TEST_P(Shapes, PolygonFillTakesLeftAndTopEdgesOnly) {
  Canvas canvas(7, 6, format());
  const POINT square[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
  // With the null pen just the fill shows: x 1 to 4 and y 1 to 3. Leaving out x = 5 and y = 4 lets
  // polygons with a common edge meet without overlap.
  Tools tools(canvas.dc(), static_cast<HPEN>(GetStockObject(NULL_PEN)), CreateSolidBrush(kGreen));
  EXPECT_TRUE(Polygon(canvas.dc(), square, 4));
  EXPECT_EQ(canvas.Picture(),
            Pic({".......", ".GGGG..", ".GGGG..", ".GGGG..", ".......", "......."}));
}

TEST_P(Shapes, PolygonVertexInsideARowCountsOnce) {
  Canvas canvas(7, 7, format());
  // Two edges meet at (0, 3) and at (6, 3). Row 3 is crossed at 0 and 6 and fills 0 to 5; if both
  // edges counted at a vertex, the crossings would pair up wrongly. Row 1 is crossed at 2 and 4
  // and fills 2 to 3.
  const POINT diamond[] = {{3, 0}, {6, 3}, {3, 6}, {0, 3}};
  Tools tools(canvas.dc(), static_cast<HPEN>(GetStockObject(NULL_PEN)), CreateSolidBrush(kGreen));
  EXPECT_TRUE(Polygon(canvas.dc(), diamond, 4));
  EXPECT_EQ(canvas.Picture(), Pic({".......",
                                   "..GG...",
                                   ".GGGG..",
                                   "GGGGGG.",
                                   ".GGGG..",
                                   "..GG...",
                                   "......."}));
}

TEST_P(Shapes, PolygonOutlinesWithThePen) {
  Canvas canvas(7, 6, format());
  const POINT square[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
  Tools tools(canvas.dc(), CreatePen(PS_SOLID, 1, kRed), CreateSolidBrush(kGreen));
  EXPECT_TRUE(Polygon(canvas.dc(), square, 4));
  // The pen covers column 5 and row 4, which the fill leaves out, and it also draws the closing
  // side from the last point back to the first.
  EXPECT_EQ(canvas.Picture(),
            Pic({".......", ".RRRRR.", ".RGGGR.", ".RGGGR.", ".RRRRR.", "......."}));
  EXPECT_FALSE(Polygon(canvas.dc(), square, 1));
  EXPECT_FALSE(Polygon(canvas.dc(), nullptr, 4));
}

TEST_P(Shapes, PolygonFillModes) {
  // A five-pointed star drawn in one stroke: its centre is wound twice.
  const POINT star[] = {{10, 0}, {16, 18}, {0, 7}, {20, 7}, {4, 18}};
  struct Mode {
    int mode;
    bool centreFilled;
  };
  for (Mode m : {Mode{ALTERNATE, false}, Mode{WINDING, true}}) {
    Canvas canvas(21, 21, format());
    Tools tools(canvas.dc(), static_cast<HPEN>(GetStockObject(NULL_PEN)),
                CreateSolidBrush(kGreen));
    EXPECT_EQ(GetPolyFillMode(canvas.dc()), ALTERNATE);
    SetPolyFillMode(canvas.dc(), m.mode);
    Polygon(canvas.dc(), star, 5);
    // Row 10 meets the star's edges near x 4.4, 6.7, 13.3 and 15.6. Pixel 10 has two of them to
    // its left, both running upwards: an even count leaves it empty for ALTERNATE, a winding of 2
    // fills it for WINDING.
    EXPECT_EQ(canvas.At(10, 10) == kGreen, m.centreFilled) << m.mode;
    EXPECT_EQ(canvas.At(10, 3), kGreen) << m.mode;  // a point of the star
    EXPECT_EQ(canvas.At(1, 1), kPaper) << m.mode;
  }
  Canvas canvas(2, 2, format());
  EXPECT_EQ(SetPolyFillMode(canvas.dc(), WINDING), ALTERNATE);
  // 0 reports a value that is neither mode; the next line shows that the earlier WINDING stays.
  EXPECT_EQ(SetPolyFillMode(canvas.dc(), 7), 0);
  EXPECT_EQ(GetPolyFillMode(canvas.dc()), WINDING);
}

// ---- Ellipse -------------------------------------------------------------------------------

TEST_P(Shapes, EllipseStaysInItsBoxAndIsSymmetric) {
  Canvas canvas(13, 11, format());
  Tools tools(canvas.dc(), CreatePen(PS_SOLID, 1, kRed), CreateSolidBrush(kGreen));
  EXPECT_TRUE(Ellipse(canvas.dc(), 2, 2, 11, 9));  // 9 x 7: pixels 2..10, 2..8
  for (int y = 0; y < 11; ++y) {
    for (int x = 0; x < 13; ++x) {
      const bool inBox = x >= 2 && x <= 10 && y >= 2 && y <= 8;
      if (!inBox) {
        EXPECT_EQ(canvas.At(x, y), kPaper) << x << "," << y;
      }
      // The box leaves 2 pixels on each side, so its centre is (6, 5) and the mirrors are 12 - x
      // and 10 - y.
      EXPECT_EQ(canvas.At(x, y), canvas.At(12 - x, y)) << x << "," << y;
      EXPECT_EQ(canvas.At(x, y), canvas.At(x, 10 - y)) << x << "," << y;
    }
  }
  // The outline touches all four sides; the middle is the brush; the box corners are not drawn.
  EXPECT_EQ(canvas.At(2, 5), kRed);
  EXPECT_EQ(canvas.At(10, 5), kRed);
  EXPECT_EQ(canvas.At(6, 2), kRed);
  EXPECT_EQ(canvas.At(6, 8), kRed);
  EXPECT_EQ(canvas.At(6, 5), kGreen);
  EXPECT_EQ(canvas.At(2, 2), kPaper);
  // Every row of the outline is closed: a red pixel on each side of the brush.
  for (int y = 3; y <= 7; ++y) {
    EXPECT_EQ(canvas.At(6, y), kGreen) << y;
    int x = 6;
    while (canvas.At(x, y) == kGreen) --x;
    // Stopping on paper instead of red would mean a gap in the outline. The walk goes left; the
    // symmetry checked above covers the right side.
    EXPECT_EQ(canvas.At(x, y), kRed) << y;
  }
}

// ---- Shapes far outside the buffer ----------------------------------------------------------

TEST_P(Shapes, HugeShapesAreClippedNotWalked) {
  Canvas canvas(5, 4, format());
  Tools tools(canvas.dc(), CreatePen(PS_SOLID, 7, kRed), CreateSolidBrush(kGreen));
  EXPECT_TRUE(Ellipse(canvas.dc(), INT_MIN, INT_MIN, INT_MAX, INT_MAX));
  // 5 * 4 = 20 pixels, all brush: the outline lies far off. Stepping along it pixel by pixel would
  // take billions of steps.
  EXPECT_EQ(canvas.Count(kGreen), 20);
  const POINT square[] = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX},
                          {INT_MIN, INT_MAX}};
  // Another brush, so that the ellipse's green cannot pass for the polygon's fill.
  SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
  EXPECT_TRUE(Polygon(canvas.dc(), square, 4));
  EXPECT_EQ(canvas.Count(kBlack), 20);
  // Shapes wholly outside touch nothing.
  SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH));
  // The 7-wide pen reaches past INT_MAX here and past INT_MIN in the next call, so its bounds must
  // not be computed in int.
  EXPECT_TRUE(Ellipse(canvas.dc(), INT_MAX - 10, 0, INT_MAX, 4));
  EXPECT_TRUE(Ellipse(canvas.dc(), 0, INT_MIN, 4, INT_MIN + 100));
  EXPECT_TRUE(Rectangle(canvas.dc(), -100, -100, -20, 3));
  const POINT far[] = {{-1000000000, 0}, {-999999990, 0}, {-999999995, 3}};
  EXPECT_TRUE(Polygon(canvas.dc(), far, 3));
  // The brush is white and the pen red, so any stray pixel would lower the black count.
  EXPECT_EQ(canvas.Count(kBlack), 20);
  EXPECT_TRUE(canvas.PaddingIntact());
}

}  // namespace
}  // namespace vt::gdi::test
