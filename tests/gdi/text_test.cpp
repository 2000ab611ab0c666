// Text in the built-in font: colours and background modes, the extent, the glyphs themselves.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "canvas.h"

namespace vt::gdi::test {
namespace {

TEST(GdiText, ContextStartsWithBlackOnOpaqueWhite) {
  Canvas canvas(2, 2, PixelFormat::XRGB8888);
  HDC dc = canvas.dc();
  EXPECT_EQ(GetTextColor(dc), kBlack);
  EXPECT_EQ(GetBkColor(dc), kWhite);
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  // Each setter returns the previous value, so this reads the default and replaces it in one call.
  EXPECT_EQ(SetTextColor(dc, kBlue), kBlack);
  EXPECT_EQ(SetBkColor(dc, kGreen), kWhite);
  EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
  // An unknown mode returns 0 and, as the next line shows, leaves TRANSPARENT in place.
  EXPECT_EQ(SetBkMode(dc, 99), 0);
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
  EXPECT_EQ(GetTextColor(dc), kBlue);
  EXPECT_EQ(GetBkColor(dc), kGreen);
  // Black is the colour value 0, so failure needs CLR_INVALID to be told from a real colour.
  EXPECT_EQ(SetTextColor(nullptr, kRed), CLR_INVALID);
}

TEST(GdiText, ExtentIsCellsWideAndOneLineHigh) {
  Canvas canvas(2, 2, PixelFormat::XRGB8888);
  SIZE size{};
  ASSERT_TRUE(GetTextExtentPoint32A(canvas.dc(), "Hello", 5, &size));
  EXPECT_EQ(size.cx, 5 * kCharWidth);
  EXPECT_EQ(size.cy, kCharHeight);
  ASSERT_TRUE(GetTextExtentPoint32A(canvas.dc(), "Hello", 2, &size));  // only the length counts
  EXPECT_EQ(size.cx, 2 * kCharWidth);
  // With length 0 the pointer is not needed, so null passes; size.cx held two cells from the call
  // above, so the 0 is freshly written.
  ASSERT_TRUE(GetTextExtentPoint32A(canvas.dc(), nullptr, 0, &size));
  EXPECT_EQ(size.cx, 0);
  EXPECT_FALSE(GetTextExtentPoint32A(canvas.dc(), "x", 1, nullptr));
  EXPECT_FALSE(GetTextExtentPoint32A(canvas.dc(), "x", -1, &size));
  EXPECT_FALSE(GetTextExtentPoint32A(nullptr, "x", 1, &size));
}

class Text : public ::testing::TestWithParam<PixelFormat> {};

INSTANTIATE_TEST_SUITE_P(Gdi, Text,
                         ::testing::Values(PixelFormat::RGB565, PixelFormat::XRGB8888),
                         [](const auto& info) { return FormatName(info.param); });

// Draws "Hi!" at (3, 2) and answers how many ink pixels it left; checks that nothing outside
// the text's extent changed and that inside it there is only ink and, when opaque, background.
int DrawAndCheck(PixelFormat format, int mode) {
  Canvas canvas(30, 16, format);
  HDC dc = canvas.dc();
  // Blue differs from both possible backgrounds, so Count(kBlue) below counts ink alone.
  SetTextColor(dc, kBlue);
  SetBkColor(dc, kWhite);
  SetBkMode(dc, mode);
  EXPECT_TRUE(TextOutA(dc, 3, 2, "Hi!", 3));
  SIZE size{};
  GetTextExtentPoint32A(dc, "Hi!", 3, &size);
  // In transparent mode the background inside the extent is what the canvas held before.
  const COLORREF paper = mode == OPAQUE ? kWhite : kPaper;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 30; ++x) {
      const bool inside = x >= 3 && x < 3 + size.cx && y >= 2 && y < 2 + size.cy;
      const COLORREF c = canvas.At(x, y);
      if (inside) {
        EXPECT_TRUE(c == kBlue || c == paper) << x << "," << y;
      } else {
        EXPECT_EQ(c, kPaper) << x << "," << y;
      }
    }
  }
  EXPECT_TRUE(canvas.PaddingIntact());
  return canvas.Count(kBlue);
}

TEST_P(Text, OpaqueAndTransparentDrawTheSameInkInsideTheExtent) {
  const int opaqueInk = DrawAndCheck(GetParam(), OPAQUE);
  // A floor on the ink, or two blank drawings would pass the comparison below as 0 == 0.
  EXPECT_GT(opaqueInk, 15);
  EXPECT_EQ(DrawAndCheck(GetParam(), TRANSPARENT), opaqueInk);
}

TEST_P(Text, ClippedTextStaysInTheBuffer) {
  Canvas canvas(8, 8, GetParam());
  // The first two places are cut by the buffer's edge. At INT_MAX - 2, adding the text's width or
  // height would overflow an int. The call returns TRUE even where nothing shows: being clipped
  // away is not a failure.
  const POINT places[] = {{-3, -3}, {5, 5}, {INT_MAX - 2, 0}, {0, INT_MAX - 2}, {INT_MIN, INT_MIN},
                          {-1000, 0}};
  for (POINT p : places) EXPECT_TRUE(TextOutA(canvas.dc(), p.x, p.y, "WMW", 3));
  EXPECT_TRUE(canvas.PaddingIntact());
  EXPECT_GT(canvas.Count(kWhite), 0);
  EXPECT_FALSE(TextOutA(canvas.dc(), 0, 0, nullptr, 3));
  EXPECT_FALSE(TextOutA(canvas.dc(), 0, 0, "x", -1));
}

std::string GlyphPicture(char ch) {
  Canvas canvas(kCharWidth, kCharHeight, PixelFormat::XRGB8888);
  SetBkMode(canvas.dc(), TRANSPARENT);
  // The length is given, so the single char needs no terminator.
  TextOutA(canvas.dc(), 0, 0, &ch, 1);
  return canvas.Picture();
}

TEST(GdiText, EveryPrintableCharacterHasItsOwnGlyph) {
  const std::string blank = GlyphPicture(' ');
  EXPECT_EQ(blank.find('K'), std::string::npos);
  // Starting with the blank makes an inkless glyph count as a duplicate too.
  std::set<std::string> seen{blank};
  for (char ch = 33; ch <= 126; ++ch) {
    const std::string picture = GlyphPicture(ch);
    EXPECT_NE(picture.find('K'), std::string::npos) << ch;
    EXPECT_TRUE(seen.insert(picture).second) << "'" << ch << "' looks like another character";
  }
  // Characters the font lacks show as '?'.
  EXPECT_EQ(GlyphPicture('\x7f'), GlyphPicture('?'));
  // Where char is signed, '\xe9' is negative, so it must not serve as a table index directly.
  EXPECT_EQ(GlyphPicture('\xe9'), GlyphPicture('?'));
  EXPECT_EQ(GlyphPicture('\n'), GlyphPicture('?'));
}

TEST(GdiText, GlyphsKeepAGapBetweenCharacters) {
  Canvas canvas(2 * kCharWidth, kCharHeight, PixelFormat::XRGB8888);
  SetBkMode(canvas.dc(), TRANSPARENT);
  TextOutA(canvas.dc(), 0, 0, "MW", 2);
  for (int y = 0; y < kCharHeight; ++y) {
    // This empty column is what keeps M and W apart, as W starts in the very next one.
    EXPECT_EQ(canvas.At(kCharWidth - 1, y), kPaper) << y;  // the cell's last column
  }
  EXPECT_EQ(canvas.At(0, 0), kBlack);            // M starts in its cell's first column
  EXPECT_EQ(canvas.At(kCharWidth, 0), kBlack);   // and so does W in the next cell
}

}  // namespace
}  // namespace vt::gdi::test
