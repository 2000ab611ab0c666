// The text box: its lines and wrapped words, the cut at its edges wherever it stands, the fonts it
// takes, and what lies behind it when its text or place changes.
#include <gtest/gtest.h>

#include "text_fixture.h"
#include "vantor/overlay_scene.h"
#include "vantor/surface_list.h"
#include "vantor/text_box.h"

namespace {

constexpr unsigned long kBlue = 0x00FF0000;  // 0x00BBGGRR

class TextBoxTest : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    font.Init(Picture("mono_ab.png").c_str(), "a b");
    box.Init(200, 100, font);
    box.SetScreenPos(100, 50);
  }
  MvMonoFont font;
  MvTextBox box;
};

TEST_F(TextTest, ANewTextBoxDrawsNothing) {
  MvTextBox box;
  EXPECT_EQ(box.GetFont(), nullptr);
  EXPECT_FALSE(box.GetWordWrap());
  EXPECT_EQ(box.GetLineGap(), 0);
  box.SetText("a");
  box.DrawToBack();
  EXPECT_TRUE(InkRuns(5).empty());
}

TEST_F(TextBoxTest, LinesStepByTheFontHeightAndTheGap) {
  box.SetLineGap(2);
  box.SetText("a\na\n\na");
  box.DrawToBack();
  // The glyph's ink starts 2 rows down; lines at 0, 14, (an empty one at 28) and 42.
  for (int row : {52, 66, 94}) EXPECT_EQ(InkRuns(row), (Runs{{100, 105}})) << row;
  EXPECT_TRUE(InkRuns(80).empty());
  box.SuppressLines(true);
  ClearBack();
  box.DrawToBack();
  EXPECT_TRUE(InkRuns(52).empty());
}

TEST_F(TextBoxTest, ALongLineIsCutAtTheBoxEdge) {
  box.Init(12, 100, font);
  box.SetText("aba");
  box.DrawToBack();
  EXPECT_EQ(InkRuns(52), (Runs{{100, 112}}));
}

TEST_F(TextBoxTest, WrappingSeparatesWordsAtSpacesOnly) {
  box.SetWordWrap(true);
  box.SetText("a\nb");
  box.DrawToBack();
  // One word: a space, a, the newline drawn as the first glyph, b.
  EXPECT_EQ(InkRuns(52), (Runs{{103, 118}}));
  EXPECT_TRUE(InkRuns(64).empty());
}

TEST_F(TextBoxTest, AMovedBoxDrawsAtItsNewPlace) {
  box.SetText("ab");
  box.SetScreenPos(300, 200);
  box.DrawToBack();
  EXPECT_EQ(InkRuns(202), (Runs{{300, 310}}));
  box.Init(7, 100, font);  // a new size cuts at the new edge
  box.DrawToBack();
  EXPECT_EQ(InkRuns(202), (Runs{{300, 307}}));
}

class OtherFont : public MvFont {};

TEST_F(TextBoxTest, AFontOfAnotherKindIsRefused) {
  OtherFont other;
  box.Init(50, 20, other);
  EXPECT_EQ(box.GetFont(), nullptr);
  box.SetText("a");
  box.DrawToBack();
  EXPECT_TRUE(InkRuns(52).empty());
  EXPECT_NE(Trace().find("takes a bitmap or a one-colour font only"), std::string::npos);
}

// A picture drawn by hand, painted again when its pixels are rebuilt, as a game's would be.
class BlueBackground : public MvOverlay {
 protected:
  void OnRestore(bool modeSwitch) override {
    MvOverlay::OnRestore(modeSwitch);
    Fill(kBlue, kBlue);
  }
};

// A blue picture behind the box, both registered; the passes draw what changed.
class TextBoxSceneTest : public TextBoxTest {
 protected:
  void SetUp() override {
    TextBoxTest::SetUp();
    background.Init(640, 480, true);
    background.Fill(kBlue, kBlue);
    background.SetZPos(100);
    background.RegisterThis();
    box.RegisterThis();
    box.SetText("ab");
    for (int pass = 0; pass < 3; ++pass) VANTOR::DrawOverlays(false);  // until nothing is left to draw
  }
  void TearDown() override {
    box.UnregisterThis();
    background.UnregisterThis();
    TextBoxTest::TearDown();
  }
  BlueBackground background;
};

TEST_F(TextBoxSceneTest, OldGlyphsGoWhenTheTextChangesOrTheBoxMoves) {
  ASSERT_EQ(BackPixel(107, 55), 0xFFFFFFu);
  box.SetText("a");
  VANTOR::DrawOverlays(false);
  EXPECT_EQ(BackPixel(107, 55), 0x0000FFu);  // b's place shows the background again
  EXPECT_EQ(BackPixel(102, 55), 0xFFFFFFu);
  box.SetScreenPos(300, 300);
  VANTOR::DrawOverlays(false);
  EXPECT_EQ(BackPixel(102, 55), 0x0000FFu);
  EXPECT_EQ(BackPixel(302, 305), 0xFFFFFFu);
  // The old place is cleared in the other buffer's draw too.
  VANTOR::BackBuffer().Fill(0x00FFFFFF, 0x00FFFFFF);
  VANTOR::DrawOverlays(false);
  EXPECT_EQ(BackPixel(102, 55), 0x0000FFu);
}

TEST_F(TextBoxSceneTest, TheBoxDrawsAsBeforeAfterALoss) {
  const RECT area{100, 50, 130, 70};
  const std::vector<std::uint32_t> before = BackPixels(area);
  VANTOR::DiscardAllSurfaces();
  VANTOR::RestoreLostSurfaces();
  VANTOR::ForceRedrawAll();
  VANTOR::DrawOverlays(false);
  EXPECT_EQ(BackPixels(area), before);
}

}  // namespace
