// Fonts: the glyph tables of both kinds, drawing, measuring, tabs, wrapping and centring, copies,
// and what survives a surface loss.
#include <gtest/gtest.h>

#include <algorithm>

#include "text_fixture.h"
#include "vantor/font.h"
#include "vantor/surface_list.h"

namespace {

constexpr unsigned long kMagenta = 0x00FF00FF;

class FontTest : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    bitmap.Init(Picture("ruler_abc.png").c_str(), "abc");
    mono.Init(Picture("mono_ab.png").c_str(), "a b");
  }
  MvBitmapFont bitmap;
  MvMonoFont mono;
};

TEST_F(TextTest, NewFontsDrawNothingAndCutNothing) {
  MvBitmapFont bitmap;
  MvMonoFont mono;
  EXPECT_TRUE(SameRect(bitmap.ClipRect(), RECT{0, 0, MvFont::kNoClip, MvFont::kNoClip}));
  EXPECT_EQ(bitmap.CalcWidth("abc"), 0u);
  EXPECT_EQ(bitmap.LineHeight(), 0);
  EXPECT_FALSE(bitmap.FontInitialized());
  EXPECT_EQ(mono.GetColor(), 0x00FFFFFFul);
  bitmap.OutText("abc", 10, 10, nullptr);
  mono.WrapText("a b", CRect(0, 0, 100, 100), nullptr);
  EXPECT_TRUE(InkRuns(10).empty());
}

TEST_F(FontTest, BitmapGlyphsFollowTheRulerRuns) {
  EXPECT_TRUE(SameRect(bitmap.GlyphRect('a'), RECT{0, 1, 10, 10}));
  EXPECT_TRUE(SameRect(bitmap.GlyphRect('b'), RECT{10, 1, 25, 10}));
  EXPECT_TRUE(SameRect(bitmap.GlyphRect('c'), RECT{25, 1, 40, 10}));
  EXPECT_TRUE(SameRect(bitmap.GlyphRect('z'), bitmap.GlyphRect('a')));
  EXPECT_EQ(bitmap.LineHeight(), 9);
}

TEST_F(FontTest, MonoGlyphsLieBetweenClearColumnsAndTheSpaceIsTheGap) {
  EXPECT_TRUE(SameRect(mono.GlyphRect('a'), RECT{0, 0, 5, 12}));
  EXPECT_TRUE(SameRect(mono.GlyphRect(' '), RECT{6, 0, 9, 12}));
  EXPECT_TRUE(SameRect(mono.GlyphRect('b'), RECT{10, 0, 15, 12}));
  EXPECT_TRUE(SameRect(mono.GlyphRect('q'), mono.GlyphRect('a')));
  EXPECT_EQ(mono.LineHeight(), 12);
}

TEST_F(FontTest, CalcWidthAddsExtrudeGlyphsAndSpacing) {
  struct Case {
    unsigned extrude, spacing;
    const char* text;
    unsigned width;
  } cases[] = {{0, 0, nullptr, 0}, {3, 0, nullptr, 0}, {3, 0, "", 3}, {0, 0, "a b", 13}, {2, 1, "a b", 18}};
  for (const Case& c : cases) {
    mono.FakeExtrude(c.extrude);
    mono.SetSpacing(c.spacing);
    EXPECT_EQ(mono.CalcWidth(c.text), c.width) << (c.text ? c.text : "null") << " extrude " << c.extrude;
  }
}

TEST_F(FontTest, ExtrudeDrawsEachGlyphAgainOnePixelFurtherAndAnswersItOnce) {
  mono.FakeExtrude(2);
  EXPECT_EQ(std::string(mono.OutText("a", 100, 100, nullptr).c_str()), "a");
  // The glyph's ink is rows 2-9 of columns 0-4: copies at +0, +1 and +2 overlap.
  EXPECT_EQ(InkRuns(102), (Runs{{100, 105}}));
  EXPECT_EQ(InkRuns(104), (Runs{{100, 107}}));
  EXPECT_EQ(InkRuns(111), (Runs{{102, 107}}));
}

TEST_F(FontTest, TabsJumpToTheStopsWhileThereAreStopsLeft) {
  const int stops[] = {100};
  mono.SetTabStops(stops, 1);
  EXPECT_EQ(std::string(mono.OutText("a\tb\tc", 10, 0, nullptr).c_str()), "ab\tc");
  // b at 110; the second tab is drawn as code 9's glyph (the first one's) right after it, then c.
  EXPECT_EQ(InkRuns(5), (Runs{{10, 15}, {110, 125}}));
}

TEST_F(FontTest, SetTabStopsKeepsTheOldStopsForTwentyOrMore) {
  const int first[] = {100};
  int many[20];
  for (int& s : many) s = 50;
  mono.SetTabStops(first, 1);
  mono.SetTabStops(many, 20);
  mono.OutText("\ta", 0, 0, nullptr);
  EXPECT_EQ(InkRuns(5), (Runs{{100, 105}}));
  ClearBack();
  mono.SetTabStops(nullptr, 5);  // no stops: the tab is a glyph
  mono.OutText("\ta", 0, 0, nullptr);
  EXPECT_EQ(InkRuns(5), (Runs{{0, 10}}));
}

TEST_F(FontTest, OutTextAnswersOnlyWhatFitsWhole) {
  MvSurface target;
  ASSERT_TRUE(target.Create(20, 20));
  // b would end exactly at the target's width: not drawn.
  EXPECT_EQ(std::string(mono.OutText("ab", 10, 0, &target).c_str()), "a");
  EXPECT_EQ(std::string(mono.OutText("ab", 0, 9, &target).c_str()), "");  // 12 rows from 9 pass 20
  // a starts left of 0 (a huge unsigned number) and does not fit; the pen comes round to b at 2.
  EXPECT_EQ(std::string(mono.OutText("ab", static_cast<unsigned>(-3), 0, nullptr).c_str()), "b");
  EXPECT_EQ(InkRuns(5), (Runs{{2, 7}}));
}

TEST_F(FontTest, ClipRectCutsAtRightAndBottomOnly) {
  mono.SetClipRect(RECT{400, 400, 12, 6});
  mono.OutText("aba", 0, 0, nullptr);
  EXPECT_EQ(InkRuns(5), (Runs{{0, 12}}));  // the left and top edges cut nothing
  EXPECT_TRUE(InkRuns(6).empty());
}

TEST_F(FontTest, CenterTextCentresAcrossAndSkipsWhatIsTooWide) {
  mono.CenterText("a", CRect(0, 0, 25, 20), nullptr);
  EXPECT_EQ(InkRuns(5), (Runs{{10, 15}}));
  ClearBack();
  mono.CenterText("ab", CRect(0, 0, 10, 20), nullptr);
  mono.CenterText("a", CRect(0, 0, 5, 20), nullptr);  // exactly as wide
  EXPECT_TRUE(InkRuns(5).empty());
}

TEST_F(FontTest, WrapTextBreaksBeforeAWordThatWouldEndPastTheRight) {
  // Each word is a space (3) and a glyph (5): two fit in 20 columns, the third starts a line.
  mono.WrapText("a b a", CRect(0, 0, 20, 100), nullptr);
  EXPECT_EQ(InkRuns(5), (Runs{{3, 8}, {11, 16}}));
  EXPECT_EQ(InkRuns(17), (Runs{{3, 8}}));
  ClearBack();
  mono.WrapText("a b a", CRect(0, 0, 20, 24), nullptr);  // the second line would not end above 24
  EXPECT_TRUE(InkRuns(17).empty());
}

TEST_F(FontTest, HasCharLooksInTheDescription) {
  EXPECT_TRUE(mono.HasChar(' '));
  EXPECT_TRUE(bitmap.HasChar('c'));
  EXPECT_FALSE(bitmap.HasChar('d'));
  EXPECT_FALSE(bitmap.HasChar('\0'));
}

// --- Descriptions the picture does not hold

TEST_F(FontTest, CharactersPastTheRulerDrawAsUnnamedOnesDo) {
  bitmap.Init(Picture("ruler_abc.png").c_str(), "abcd");
  EXPECT_TRUE(SameRect(bitmap.GlyphRect('d'), bitmap.GlyphRect('a')));
  EXPECT_EQ(bitmap.CalcWidth("abdc"), 50u);
  EXPECT_EQ(std::string(bitmap.OutText("abdc", 0, 0, nullptr).c_str()), "abdc");
  EXPECT_NE(BackPixel(25 + 10 + 5, 4), 0u);  // c drawn after d, not lost behind a wrapped pen
  EXPECT_NE(Trace().find("names more characters than its ruler marks"), std::string::npos);
}

TEST_F(FontTest, MonoGlyphsPastTheMaskDrawAsUnnamedOnesDo) {
  mono.Init(Picture("mono_ab.png").c_str(), "abc");
  EXPECT_TRUE(SameRect(mono.GlyphRect('c'), mono.GlyphRect('a')));
  EXPECT_EQ(mono.CalcWidth("cb"), 10u);
  EXPECT_NE(Trace().find("names more characters than its mask holds"), std::string::npos);
}

TEST_F(FontTest, ASecondSpaceInARowKeepsTheGapOfTheFirst) {
  mono.Init(Picture("mono_ab.png").c_str(), "a  b");
  EXPECT_TRUE(SameRect(mono.GlyphRect(' '), RECT{6, 0, 9, 12}));
  EXPECT_TRUE(SameRect(mono.GlyphRect('b'), RECT{10, 0, 15, 12}));
  EXPECT_EQ(mono.CalcWidth(" "), 3u);
}

TEST_F(FontTest, WrapTextDrawsNothingForRunsOfSpaces) {
  // The bitmap font's space is b's glyph: an opaque picture, so a stray space word would show.
  MvBitmapFont font;
  font.Init(Picture("ruler_abc.png").c_str(), "a c");
  font.WrapText("a   ", CRect(0, 0, 200, 100), nullptr);
  font.WrapText("    ", CRect(0, 20, 200, 100), nullptr);
  EXPECT_EQ(InkRuns(4), (Runs{{0, 25}}));  // the leading space and a, nothing after them
  EXPECT_TRUE(InkRuns(24).empty());
}

// --- Copies and loss

TEST_F(FontTest, ACopyKeepsTheColourKeyNotTheRulerPixel) {
  ASSERT_TRUE(bitmap.SetColorKey(kMagenta));
  MvBitmapFont copy;
  copy = bitmap;
  EXPECT_EQ(copy.RawColorKey(), bitmap.RawColorKey());
  VANTOR::BackBuffer().Fill(0x00FFFFFF, 0x00FFFFFF);
  copy.OutText("a", 0, 0, nullptr);
  EXPECT_EQ(BackPixel(0, 0), 0xFFFFFFu);  // magenta: keyed
  EXPECT_EQ(BackPixel(4, 4), 0x00FF00u);  // the glyph's block
  EXPECT_TRUE(SameRect(copy.ClipRect(), RECT{0, 0, MvFont::kNoClip, MvFont::kNoClip}));
}

TEST_F(FontTest, ACopyOfAMonoFontHasItsColourAndMask) {
  mono.SetColor(0x000000FF);  // red
  MvMonoFont copy(mono);
  copy.OutText("a", 0, 0, nullptr);
  EXPECT_EQ(BackPixel(2, 5), 0xFF0000u);
  EXPECT_EQ(BackPixel(2, 0), 0u);  // clear rows of the mask stay clear
}

TEST_F(FontTest, ACopyOfAFontMadeWithoutAPictureDrawsAsTheOriginal) {
  MvMonoFont builtIn;
  ASSERT_TRUE(builtIn.InitBuiltIn());
  const MvMonoFont copy(builtIn);
  builtIn.OutText("Ag", 0, 0, nullptr);
  copy.OutText("Ag", 0, 20, nullptr);
  const std::vector<std::uint32_t> original = BackPixels(RECT{0, 0, 12, 10});
  EXPECT_EQ(BackPixels(RECT{0, 20, 12, 30}), original);
  EXPECT_NE(std::count(original.begin(), original.end(), 0u), 0);  // the mask leaves clear pixels
}

// Every kind of font draws the same picture after its surfaces were lost and rebuilt, by a
// restore on reactivation or a rebuild after a mode switch.
TEST_F(FontTest, EveryFontDrawsAsBeforeAfterALoss) {
  MvMonoFont trueType;
  ASSERT_TRUE(trueType.InitTrueType(VT_TRUETYPE_FILE, 16));
  MvMonoFont builtIn;
  ASSERT_TRUE(builtIn.InitBuiltIn(2));
  mono.SetColor(0x0000FF00);
  MvMonoFont copy = mono;
  struct Case {
    const char* name;
    MvFont* font;
    const char* text;
  } cases[] = {{"bitmap", &bitmap, "abc"}, {"mono", &mono, "a b"}, {"mono copy", &copy, "ab"},
               {"TrueType", &trueType, "Ag"}, {"built-in", &builtIn, "Ag"}};
  // Each font on a band of its own; one loss takes every surface at once.
  auto drawAll = [&] {
    ClearBack();
    int y = 0;
    for (const Case& c : cases) c.font->OutText(c.text, 0, static_cast<unsigned>(y += 40), nullptr);
    return BackPixels(RECT{0, 0, 60, 40 * 6});
  };
  const std::vector<std::uint32_t> before = drawAll();
  for (bool modeSwitch : {false, true}) {
    VANTOR::DiscardAllSurfaces();
    if (modeSwitch) {
      RebuildKernelSurfaces();
      VANTOR::RecreateLostSurfaces();
    } else {
      VANTOR::RestoreLostSurfaces();
    }
    EXPECT_EQ(drawAll(), before) << (modeSwitch ? "after a mode switch" : "after a restore");
  }
}

}  // namespace
