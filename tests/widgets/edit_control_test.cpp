// The edit control: its starting values, the key rules, sideways scrolling of a long text, the
// cursor's place and blink on the virtual clock, the fonts it takes, and drawing as before after
// the pixels were lost.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vantor/edit_control.h"
#include "vantor/overlay_scene.h"
#include "vantor/platform.h"
#include "vantor/surface_list.h"
#include "widget_fixture.h"

namespace {

constexpr unsigned long kGreen = 0x0000FF00;
constexpr std::uint32_t kGreenPixel = 0x00FF00;
constexpr std::uint32_t kWhitePixel = 0xFFFFFF;

using Edit = MvEditControl;

TEST_F(WidgetTest, ANewEditControlIsEmptyEnabledAndInserts) {
  MvEditControl edit;
  EXPECT_EQ(edit.GetText(), "");
  EXPECT_TRUE(edit.IsEnabled());
  EXPECT_FALSE(edit.IsOverwrite());
  EXPECT_EQ(edit.GetMaxLength(), 255);
  EXPECT_EQ(edit.GetBackColor(), 0u);
  EXPECT_EQ(edit.GetFont(), nullptr);
  edit.ProcessKey('a');  // no font yet: nothing to type with
  edit.DrawToBack();
  EXPECT_EQ(edit.GetText(), "");
  edit.Init(CRect(100, 200, 160, 220), font);
  edit.ProcessKey('a');
  EXPECT_EQ(edit.GetText(), "a");
  // No cursor until SetCursor: nothing blinks, so an unchanged control is not drawn again.
  edit.RegisterThis();
  for (int pass = 0; pass < 3; ++pass) VANTOR::DrawOverlays(false);
  vt::AdvanceClock(10000);
  EXPECT_FALSE(edit.NeedsRedraw());
  edit.UnregisterThis();
  EXPECT_EQ(Count(RECT{100, 200, 160, 220}, kWhitePixel), Count(RECT{100, 205, 106, 215}, kWhitePixel));
}

// A control of 60 x 20 at (100, 200) with the built-in font (6 x 10 a glyph, nine of which fit:
// a glyph must end left of the edge), its text 5 rows down.
class EditTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    edit.Init(CRect(100, 200, 160, 220), font);
  }
  void Press(int key, int times = 1) {
    for (int i = 0; i < times; ++i) edit.ProcessKey(key);
  }
  MvEditControl edit;
};

TEST_F(EditTest, KeyRules) {
  struct Case {
    const char* text;
    int maxLength;
    int rights;  // Right presses before the keys
    bool overwrite;
    std::vector<int> keys;
    const char* after;
    int cursor;
    int beeps;
  };
  const Case cases[] = {
      {"abcde", 5, 0, false, {'x'}, "abcde", 0, 1},  // full: a beep and nothing else
      {"abcde", 5, 2, true, {'x'}, "abxde", 3, 0},   // overwriting in a full control
      {"abcde", 5, 5, true, {'x'}, "abcde", 5, 1},   // but not past its end
      {"abc", 255, 0, false, {'x', 'y'}, "xyabc", 2, 0},
      {"abc", 255, 1, true, {'x', 'y', 'z'}, "axyz", 4, 0},
      {"abc", 255, 0, false, {Edit::kKeyInsert, 'x', Edit::kKeyInsert, 'y'}, "xybc", 2, 0},
      {"abc", 255, 0, false, {Edit::kKeyBackspace}, "abc", 0, 0},
      {"abcde", 255, 3, false, {Edit::kKeyBackspace}, "abde", 2, 0},
      {"abc", 255, 1, false, {Edit::kKeyDelete}, "ac", 1, 0},
      {"abc", 255, 3, false, {Edit::kKeyDelete, Edit::kKeyRight}, "abc", 3, 0},  // nothing after the end
      {"abc", 255, 0, false, {Edit::kKeyLeft}, "abc", 0, 0},
      {"abc", 255, 2, false, {Edit::kKeyLeft, Edit::kKeyLeft, Edit::kKeyLeft}, "abc", 0, 0},
      {"abc", 255, 1, false, {Edit::kKeyEnd}, "abc", 3, 0},
      {"abc", 255, 2, false, {Edit::kKeyHome}, "abc", 0, 0},
      {"abc", 255, 0, false, {'\t', 0x0260000 /* Up */, 0x7F}, "abc", 0, 0},  // not in the font, no key of it
      {"abc", 255, 0, false, {0x161, 0x2100 + 'a', -1}, "abc", 0, 0},  // above a byte: no character 'a'
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + std::string(" after ") + std::to_string(c.rights) + " rights");
    edit.SetMaxLength(c.maxLength);
    edit.SetText(c.text);
    Press(Edit::kKeyRight, c.rights);
    if (edit.IsOverwrite() != c.overwrite) Press(Edit::kKeyInsert);
    const int beeps = vt::headless::Beeps();
    for (int key : c.keys) edit.ProcessKey(key);
    EXPECT_EQ(edit.GetText(), c.after);
    EXPECT_EQ(edit.GetCursorPos(), c.cursor);
    EXPECT_EQ(vt::headless::Beeps() - beeps, c.beeps);
  }
  edit.SetMaxLength(5);
  edit.SetText("abcdefg");  // cut to the longest allowed, the cursor at the start
  EXPECT_EQ(edit.GetText(), "abcde");
  EXPECT_EQ(edit.GetCursorPos(), 0);
}

TEST_F(EditTest, ALongTextScrollsSideways) {
  edit.SetCursor(CSize(2, 12), kGreen, 500);
  edit.SetText("abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(edit.GetEndVisible(), 9);
  struct Step {
    int key;
    int first, end, cursor;
  };
  for (const Step s : {Step{Edit::kKeyEnd, 17, 26, 26} /* the last that fit, the cursor after them */,
                       Step{Edit::kKeyHome, 0, 9, 0}, Step{Edit::kKeyRight, 0, 9, 1}}) {
    edit.ProcessKey(s.key);
    EXPECT_EQ(edit.GetFirstVisible(), s.first) << s.key;
    EXPECT_EQ(edit.GetEndVisible(), s.end) << s.key;
    EXPECT_EQ(edit.GetCursorPos(), s.cursor) << s.key;
  }
  Press(Edit::kKeyRight, 8);  // past the last shown character: one more comes into view
  EXPECT_EQ(edit.GetCursorPos(), 9);
  EXPECT_EQ(edit.GetFirstVisible(), 1);
  EXPECT_EQ(edit.GetEndVisible(), 10);
  Press(Edit::kKeyLeft, 9);
  EXPECT_EQ(edit.GetCursorPos(), 0);
  EXPECT_EQ(edit.GetFirstVisible(), 0);
  // What End shows: "rstuvwxyz" and the cursor after it.
  edit.ProcessKey(Edit::kKeyEnd);
  edit.DrawToBack();
  EXPECT_EQ(BackPixel(154, 204), kGreenPixel);
  EXPECT_EQ(BackPixel(154, 203), 0u);
  EXPECT_GT(Count(RECT{148, 205, 154, 215}, kWhitePixel), 0);  // z
}

TEST_F(EditTest, TheCursorSitsAtTheFootOfTheTextOrAcrossIt) {
  edit.SetText("abc");
  struct Case {
    CSize size;
    int rights;
    CPoint at;
  };
  for (const Case c : {Case{CSize(8, 2), 0, CPoint(0, 13)} /* an underline */, Case{CSize(2, 12), 0, CPoint(0, 4)},
                       Case{CSize(2, 12), 2, CPoint(12, 4)}, Case{CSize(3, 3), 3, CPoint(18, 12)}}) {
    edit.SetText("abc");
    edit.SetCursor(c.size, kGreen, 500);
    Press(Edit::kKeyRight, c.rights);
    EXPECT_EQ(edit.CursorPoint(), c.at) << c.size.cx << "x" << c.size.cy;
    ClearBack();
    edit.DrawToBack();
    const RECT block{100 + c.at.x, 200 + c.at.y, 100 + c.at.x + c.size.cx, 200 + c.at.y + c.size.cy};
    EXPECT_EQ(Count(block, kGreenPixel), c.size.cx * c.size.cy) << c.size.cx << "x" << c.size.cy;
    EXPECT_EQ(Count(RECT{100, 200, 160, 220}, kGreenPixel), c.size.cx * c.size.cy);
  }
}

// Registered and drawn by the passes, as in a game, on the virtual clock.
class EditSceneTest : public EditTest {
 protected:
  void SetUp() override {
    EditTest::SetUp();
    edit.SetText("abc");
    edit.SetCursor(CSize(2, 12), kGreen, 500);
    edit.RegisterThis();
  }
  void TearDown() override {
    edit.UnregisterThis();
    EditTest::TearDown();
  }
  // Draw passes until the control has nothing left to draw (a change reaches both buffers).
  void Settle() {
    for (int pass = 0; pass < 3; ++pass) VANTOR::DrawOverlays(false);
  }
  bool CursorShown() { return BackPixel(100, 204) == kGreenPixel; }
};

TEST_F(EditSceneTest, TheCursorBlinksAndEveryKeyShowsItAtOnce) {
  Settle();
  EXPECT_TRUE(CursorShown());
  vt::AdvanceClock(499);
  EXPECT_FALSE(edit.NeedsRedraw());
  vt::AdvanceClock(1);
  EXPECT_TRUE(edit.NeedsRedraw());
  Settle();
  EXPECT_FALSE(CursorShown());
  EXPECT_FALSE(edit.NeedsRedraw());
  vt::AdvanceClock(300);
  edit.ProcessKey(Edit::kKeyHome);  // shown at once; the blink starts again
  Settle();
  EXPECT_TRUE(CursorShown());
  vt::AdvanceClock(499);
  EXPECT_FALSE(edit.NeedsRedraw());
  vt::AdvanceClock(1);
  Settle();
  EXPECT_FALSE(CursorShown());
  // Disabled: the text without a cursor, and nothing more to draw.
  edit.Enable(false);
  vt::AdvanceClock(500);
  Settle();
  EXPECT_FALSE(CursorShown());
  vt::AdvanceClock(500);
  EXPECT_FALSE(edit.NeedsRedraw());
  EXPECT_GT(Count(RECT{100, 205, 118, 215}, kWhitePixel), 0);
}

TEST_F(EditSceneTest, DrawsAsBeforeAfterALoss) {
  edit.SetBackColor(0x00400000);
  edit.ProcessKey(Edit::kKeyRight);
  Settle();
  const RECT area{100, 200, 160, 220};
  const std::vector<std::uint32_t> before = BackPixels(area);
  ASSERT_GT(Count(area, kGreenPixel), 0);
  ASSERT_GT(Count(area, kWhitePixel), 0);
  VANTOR::DiscardAllSurfaces();
  VANTOR::RestoreLostSurfaces();
  ClearBack();
  VANTOR::DrawOverlays(false);
  EXPECT_EQ(BackPixels(area), before);
  edit.Hide();
  edit.Show();
  ClearBack();
  VANTOR::DrawOverlays(false);
  EXPECT_EQ(BackPixels(area), before);
}

class OtherFont : public MvFont {};

TEST_F(EditTest, AFontOfAnotherKindIsRefused) {
  OtherFont other;
  edit.Init(CRect(100, 200, 160, 220), other);
  EXPECT_EQ(edit.GetFont(), nullptr);
  edit.ProcessKey('a');
  EXPECT_EQ(edit.GetText(), "");
  EXPECT_NE(Trace().find("takes a bitmap or a one-colour font only"), std::string::npos);
  MvBitmapFont bitmap;  // a bitmap font is taken as one
  edit.Init(CRect(100, 200, 160, 220), bitmap);
  EXPECT_EQ(dynamic_cast<const MvBitmapFont*>(edit.GetFont()), edit.GetFont());
  EXPECT_NE(edit.GetFont(), nullptr);
}

// Runs that could go on for ever run in a child process, stopped after a few seconds.
TEST_F(EditTest, ScrollingNeverRunsPastTheCursor) {
  const vt::test::ChildEnd wide = vt::test::RunInChild(
      [&] {
        edit.SetCursor(CSize(80, 2), kGreen, 500);  // wider than the control
        edit.ProcessKey('a');
        edit.ProcessKey('b');
        return edit.GetFirstVisible() == 2 && edit.GetCursorPos() == 2 && edit.GetText() == "ab" ? 0 : 1;
      },
      5, 30);
  EXPECT_TRUE(wide.Succeeded()) << wide.Describe();
  // A font too tall for the control writes nothing, so Right past the last character shown
  // (shown while the font was smaller) sees nothing more come into view.
  const vt::test::ChildEnd tall = vt::test::RunInChild(
      [&] {
        edit.SetText("abcdefghijklmnopqrstuvwxyz");
        for (int i = 0; i < 8; ++i) edit.ProcessKey(Edit::kKeyRight);
        MvMonoFont big;
        if (!big.InitBuiltIn(3)) return 2;
        edit.Init(CRect(100, 200, 160, 220), big);
        edit.ProcessKey(Edit::kKeyRight);
        return edit.GetCursorPos() == 9 && edit.GetFirstVisible() <= 9 ? 0 : 1;
      },
      5, 30);
  EXPECT_TRUE(tall.Succeeded()) << tall.Describe();
}

}  // namespace
