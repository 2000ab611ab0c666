// The list box: its starting values, entries and lookups, the line pitch, scrolling by calls, by
// the scroll box and by the wheel, selection by the mouse with and without Ctrl, drawing, copies,
// and drawing as before after the pixels were lost.
#include <gtest/gtest.h>

#include <vector>

#include "vantor/list_box.h"
#include "vantor/overlay_scene.h"
#include "vantor/surface_list.h"
#include "widget_fixture.h"

namespace {

// Colours as the engine takes them (0x00BBGGRR) and as the back buffer reads (0x00RRGGBB).
constexpr unsigned long kNavy = 0x00600000;
constexpr std::uint32_t kNavyPixel = 0x000060;
constexpr unsigned long kYellow = 0x0000FFFF;
constexpr std::uint32_t kYellowPixel = 0xFFFF00;
constexpr unsigned long kGrey = 0x00808080;
constexpr std::uint32_t kGreyPixel = 0x808080;
constexpr std::uint32_t kWhitePixel = 0xFFFFFF;
constexpr std::uint32_t kSelectPixel = 0xA00000;      // list_select.png
constexpr std::uint32_t kScrollBoxPixel = 0xFFFF00;   // list_scroll_box.png

std::vector<unsigned> Indices(const LIST<unsigned int>& list) { return std::vector<unsigned>(list.begin(), list.end()); }

TEST_F(WidgetTest, ANewListBoxIsEmptyAndFitsItsLinesToItsHeight) {
  MvDXListBox box;
  EXPECT_EQ(box.GetCount(), 0u);
  EXPECT_EQ(box.GetNumLinesVisible(), 1u);
  EXPECT_EQ(box.GetLinePitch(), 0);
  EXPECT_FALSE(box.GetMultiSelect());
  EXPECT_FALSE(box.SelectionChanged());
  unsigned index = 7;
  EXPECT_FALSE(box.GetFirstSelectedItem(&index));
  EXPECT_EQ(index, 7u);
  EXPECT_EQ(box.GetItemText(0), "INVALID_LB_ENTRY");
  box.HandleMouse(10, 10, true, false);  // an empty box has nothing to do with the mouse
  box.DrawToBack();                      // nor anything to draw before an Init
  box.Show();
  EXPECT_FALSE(box.IsInitialized());
  EXPECT_EQ(Count(RECT{0, 0, 640, 480}, 0), 640 * 480);

  box.SetTextOffset(0, 5);
  box.Init(120, 100, font);
  EXPECT_EQ(box.GetNumLinesVisible(), 9u);  // (100 - 2 x 5) / 10
  box.SetScreenPos(100, 50);
  box.DrawToBack();
  EXPECT_EQ(Count(RECT{100, 50, 220, 150}, 0), 120 * 100);  // no colours set: black
}

// Ten entries e0..e9 in a box of 120 x 100 at (100, 50), four lines from 4 pixels down: a pitch of
// (100 - 2 x 4) / 4 = 23, so the lines' tops are at 54, 77, 100 and 123.
class ListBoxTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    box.SetTextOffset(2, 4);
    box.Init(120, 100, font);
    box.SetScreenPos(100, 50);
    box.SetNumLinesVisible(4);
    for (int i = 0; i < 10; ++i) box.AppendString(MvString("e") + static_cast<char>('0' + i), false, true);
    box.ResetSelectionChanged();
  }
  static int LineTop(int line) { return 54 + 23 * line; }
  // A press and a release at (x, y).
  void Click(int x, int y) {
    vt::headless::MoveMouse(x, y);
    box.HandleMouse(x, y, true, false);
    box.HandleMouse(x, y, false, false);
  }
  void ScrollTo(unsigned top) {
    while (box.GetTopIndex() > top) box.ScrollDown();
    while (box.GetTopIndex() < top) box.ScrollUp();
  }
  MvDXListBox box;
};

TEST_F(ListBoxTest, EntriesAndLookups) {
  box.AppendString("refused", true, false);  // selected but not selectable
  EXPECT_EQ(box.GetCount(), 10u);
  EXPECT_FALSE(box.Contains("refused", nullptr));
  unsigned index = 99;
  EXPECT_TRUE(box.Contains("e3", &index));
  EXPECT_EQ(index, 3u);
  EXPECT_FALSE(box.Contains("E3", &index));  // exact, case and all
  EXPECT_EQ(box.GetItemText(9), "e9");
  EXPECT_EQ(box.GetItemText(10), "INVALID_LB_ENTRY");
  EXPECT_FALSE(box.SelectionChanged());
  box.AppendString("chosen", true, true);
  EXPECT_TRUE(box.SelectionChanged());
  EXPECT_EQ(box.GetFirstSelectedItemText(), "chosen");
  box.Clear();
  EXPECT_EQ(box.GetCount(), 0u);
  EXPECT_EQ(box.GetItemText(0), "INVALID_LB_ENTRY");
}

// The first entry selected and none selected answer 0 alike; the other form tells them apart.
TEST_F(ListBoxTest, TheFirstSelectedItemIsToldFromNone) {
  unsigned index = 99;
  EXPECT_EQ(box.GetFirstSelectedItem(), 0u);
  EXPECT_FALSE(box.GetFirstSelectedItem(&index));
  box.SetSel(0);
  EXPECT_EQ(box.GetFirstSelectedItem(), 0u);
  EXPECT_TRUE(box.GetFirstSelectedItem(&index));
  EXPECT_EQ(index, 0u);
  EXPECT_TRUE(box.SelectItem("e5"));
  EXPECT_TRUE(box.GetFirstSelectedItem(&index));
  EXPECT_EQ(index, 5u);
  EXPECT_EQ(Indices(box.GetSelectedItems()), (std::vector<unsigned>{5}));
  EXPECT_FALSE(box.SelectItem("e55"));
  EXPECT_EQ(box.GetFirstSelectedItem(), 5u);
}

TEST_F(ListBoxTest, ScrollingStopsAtEitherEnd) {
  EXPECT_EQ(box.GetLinePitch(), 23);
  for (int i = 0; i < 6; ++i) box.ScrollUp();
  EXPECT_EQ(box.GetTopIndex(), 6u);
  EXPECT_EQ(box.GetBottomIndex(), 9u);
  box.ScrollUp();
  EXPECT_EQ(box.GetTopIndex(), 6u);
  for (int i = 0; i < 7; ++i) box.ScrollDown();
  EXPECT_EQ(box.GetTopIndex(), 0u);
  EXPECT_EQ(box.GetBottomIndex(), 3u);
  box.SetNumLinesVisible(5);  // the pitch is worked out once
  EXPECT_EQ(box.GetBottomIndex(), 4u);
  EXPECT_EQ(box.GetLinePitch(), 23);
}

// A count of 0 would divide the box's height by 0; it is refused and the box goes on as before.
TEST_F(ListBoxTest, NoLineCountOfZero) {
  MvDXListBox fresh;
  fresh.Init(120, 100, font);
  fresh.SetNumLinesVisible(0);
  fresh.AppendString("a", false, true);
  fresh.AppendString("b", false, true);
  EXPECT_EQ(fresh.GetNumLinesVisible(), 10u);
  EXPECT_EQ(fresh.GetLinePitch(), 10);
  box.SetNumLinesVisible(0);
  EXPECT_EQ(box.GetNumLinesVisible(), 4u);
  EXPECT_NE(Trace().find("shows at least one line"), std::string::npos);
}

TEST_F(ListBoxTest, TheScrollBoxStandsOnItsTrackByTheScrollPosition) {
  box.SetScrollBox(Picture("list_scroll_box.png").c_str(), 230, 100, 200);
  // Seven positions share the track of 100 pixels, rounded down.
  const int expected[] = {100, 116, 133, 150, 166, 183, 200};
  for (unsigned top = 0; top < 7; ++top) {
    ScrollTo(top);
    ClearBack();
    box.DrawToBack();
    const int y = expected[top];
    EXPECT_EQ(BackPixel(230, y), kScrollBoxPixel) << top;
    EXPECT_EQ(BackPixel(230, y - 1), 0u) << top;
    EXPECT_EQ(BackPixel(230, y + 19), kScrollBoxPixel) << top;
  }
  // With nothing to scroll, the scroll box is not drawn.
  box.SetNumLinesVisible(10);
  ClearBack();
  box.DrawToBack();
  EXPECT_EQ(Count(RECT{230, 100, 238, 220}, kScrollBoxPixel), 0);
}

// The scroll box follows the drag and the list follows the box's top: held still, nothing moves.
TEST_F(ListBoxTest, DraggingTheScrollBox) {
  box.SetScrollBox(Picture("list_scroll_box.png").c_str(), 230, 100, 200);
  ScrollTo(3);  // the box at y 150
  box.SetSel(0);
  vt::headless::MoveMouse(232, 155);
  box.HandleMouse(232, 155, true, false);
  struct Step {
    int y;
    unsigned top;
    int boxY;
  };
  for (const Step s : {Step{155, 3, 150} /* held still */, Step{172, 4, 167}, Step{205, 6, 200},
                       Step{400, 6, 200} /* past the end: the last */, Step{-50, 0, 100}, Step{155, 3, 150}}) {
    vt::headless::MoveMouse(232, s.y);
    box.HandleMouse(232, s.y, true, false);
    EXPECT_EQ(box.GetTopIndex(), s.top) << s.y;
    EXPECT_EQ(box.GetBottomIndex(), s.top + 3) << s.y;
    ClearBack();
    box.DrawToBack();
    EXPECT_EQ(BackPixel(230, s.boxY), kScrollBoxPixel) << s.y;
    EXPECT_EQ(BackPixel(230, s.boxY - 1), 0u) << s.y;
  }
  // Letting go of the scroll box over a line selects nothing.
  vt::headless::MoveMouse(150, LineTop(1) + 2);
  box.HandleMouse(150, LineTop(1) + 2, false, false);
  EXPECT_EQ(Indices(box.GetSelectedItems()), (std::vector<unsigned>{0}));
  EXPECT_EQ(box.GetTopIndex(), 3u);
}

TEST_F(ListBoxTest, ClicksSelectOneEntry) {
  box.AppendString("locked", false, false);
  ScrollTo(7);
  ASSERT_EQ(box.GetTopIndex(), 7u);  // e7, e8, e9, locked
  struct Case {
    int y;
    std::vector<unsigned> selected;
  };
  for (const Case& c : {Case{LineTop(0), {7}}, Case{LineTop(1) + 10, {8}} /* the line's foot is inclusive */,
                        Case{LineTop(3) + 3, {8}} /* unselectable: the selection stays */,
                        Case{LineTop(1) + 15, {8}} /* between lines */, Case{LineTop(2) + 5, {9}}}) {
    box.ResetSelectionChanged();
    Click(150, c.y);
    EXPECT_EQ(Indices(box.GetSelectedItems()), c.selected) << c.y;
    EXPECT_TRUE(box.SelectionChanged()) << c.y;
  }
}

TEST_F(ListBoxTest, CtrlClicksAddToTheSelection) {
  box.SetMultiSelect(true);
  game.ctrlDown = true;
  Click(150, LineTop(0) + 2);
  Click(150, LineTop(2) + 2);
  EXPECT_EQ(Indices(box.GetSelectedItems()), (std::vector<unsigned>{0, 2}));
  Click(150, LineTop(0) + 2);  // a Ctrl-click on a selected entry deselects it
  EXPECT_EQ(Indices(box.GetSelectedItems()), (std::vector<unsigned>{2}));
  Click(150, LineTop(1) + 2);
  game.ctrlDown = false;
  Click(150, LineTop(3) + 2);  // without Ctrl only the clicked one stays
  EXPECT_EQ(Indices(box.GetSelectedItems()), (std::vector<unsigned>{3}));
  // Ctrl counts only with multiple selection on.
  box.SetMultiSelect(false);
  game.ctrlDown = true;
  Click(150, LineTop(1) + 2);
  EXPECT_EQ(Indices(box.GetSelectedItems()), (std::vector<unsigned>{1}));
}

TEST_F(ListBoxTest, TheWheelScrollsOverTheBoxOrItsScrollBox) {
  box.SetScrollBox(Picture("list_scroll_box.png").c_str(), 230, 100, 200);
  struct Turn {
    int x, y, delta;
    unsigned top;
  };
  for (const Turn t : {Turn{150, 80, -120, 1} /* towards the user: later entries */, Turn{150, 80, -240, 3},
                       Turn{150, 80, 120, 2}, Turn{400, 80, -120, 2} /* beside the box */,
                       Turn{232, 140, -120, 3} /* on the scroll box */, Turn{150, 80, -60, 3}, Turn{150, 80, -60, 4},
                       Turn{150, 80, -1200, 6}, Turn{150, 80, 1200, 0}}) {
    box.HandleWheel(t.x, t.y, t.delta);
    EXPECT_EQ(box.GetTopIndex(), t.top) << t.delta;
  }
}

TEST_F(ListBoxTest, DrawsTheShownLinesInTheirFontsOverTheBackground) {
  box.SetColor(kNavy, kNavy);
  box.SetTextColor(0x00FFFFFF, kYellow, kGrey);
  box.SetSelectionGraphic(Picture("list_select.png").c_str(), 0, -2, -1);
  box.AppendString("locked", false, false);
  ScrollTo(7);  // e7, e8, e9, locked
  box.SelectItem("e8");
  ClearBack();
  box.DrawToBack();
  const auto line = [](int n) { return RECT{102, LineTop(n), 220, LineTop(n) + 10}; };
  EXPECT_GT(Count(line(0), kWhitePixel), 0);
  EXPECT_GT(Count(line(1), kYellowPixel), 0);
  EXPECT_EQ(Count(line(1), kWhitePixel), 0);
  EXPECT_GT(Count(line(3), kGreyPixel), 0);
  // The selection bar lies behind the selected line only, from 2 left and 1 above its text.
  EXPECT_EQ(BackPixel(100, LineTop(1) - 1), kSelectPixel);
  EXPECT_EQ(BackPixel(100, LineTop(0)), kNavyPixel);
  EXPECT_EQ(BackPixel(100, LineTop(1) - 2), kNavyPixel);
  // Nothing of the box beyond its rectangle.
  EXPECT_EQ(Count(RECT{220, 50, 640, 150}, kWhitePixel), 0);
}

TEST_F(ListBoxTest, ALongLineIsCutAtTheBoxEdge) {
  box.SetTextColor(0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF);
  box.AppendString("################################", false, true);  // 192 pixels wide
  ScrollTo(7);
  box.DrawToBack();
  EXPECT_GT(Count(RECT{200, LineTop(3), 220, LineTop(3) + 10}, kWhitePixel), 0);
  EXPECT_EQ(Count(RECT{220, LineTop(3), 300, LineTop(3) + 10}, kWhitePixel), 0);
}

TEST_F(ListBoxTest, ACopyTakesTheLookAndPlacesItsScrollBoxRelativeToItself) {
  box.SetColor(kNavy, kNavy);
  box.SetScrollBox(Picture("list_scroll_box.png").c_str(), 230, 100, 200);
  MvDXListBox copy;
  copy.Init(box);
  copy.SetScreenPos(300, 250);  // the track becomes 300 + 130, 250 + 50 .. 250 + 150
  EXPECT_EQ(copy.GetCount(), 0u);
  EXPECT_EQ(copy.GetNumLinesVisible(), 4u);
  EXPECT_EQ(copy.GetLinePitch(), 23);
  for (int i = 0; i < 6; ++i) copy.AppendString("c", false, true);
  copy.ScrollUp();
  copy.ScrollUp();  // the last of three positions: the end of the track
  ClearBack();
  copy.DrawToBack();
  EXPECT_EQ(BackPixel(305, 255), kNavyPixel);
  EXPECT_EQ(BackPixel(430, 400), kScrollBoxPixel);
  EXPECT_EQ(BackPixel(430, 399), 0u);
}

TEST_F(WidgetTest, APictureBackgroundKeepsItsPixelsThroughALoss) {
  MvDXListBox box;
  box.Init(Picture("list_back.png").c_str(), font);
  box.SetScreenPos(100, 50);
  EXPECT_EQ(box.GetWidth(), 120);
  EXPECT_EQ(box.GetNumLinesVisible(), 10u);
  box.AppendString("a", false, true);
  box.RegisterThis();
  VANTOR::DrawOverlays(false);
  EXPECT_EQ(BackPixel(100, 50), kGreyPixel);
  EXPECT_EQ(BackPixel(150, 100), kNavyPixel);
  VANTOR::DiscardAllSurfaces();
  VANTOR::RestoreLostSurfaces();
  ClearBack();
  VANTOR::DrawOverlays(false);
  EXPECT_EQ(BackPixel(100, 50), kGreyPixel);
  EXPECT_EQ(BackPixel(150, 100), kNavyPixel);
  box.UnregisterThis();
}

// Registered and drawn by the passes, as in a game; then every surface loses its pixels.
TEST_F(ListBoxTest, DrawsAsBeforeAfterALoss) {
  box.SetColor(kNavy, 0x00FFFFFF);
  box.SetTextColor(0x00FFFFFF, kYellow, kGrey);
  box.SetSelectionGraphic(Picture("list_select.png").c_str(), 50, -2, -1);
  box.SetScrollBox(Picture("list_scroll_box.png").c_str(), 210, 60, 130);
  box.AppendString("locked", false, false);
  box.SetSel(2);
  box.RegisterThis();
  for (int pass = 0; pass < 3; ++pass) VANTOR::DrawOverlays(false);
  const RECT area{100, 50, 220, 150};
  const std::vector<std::uint32_t> before = BackPixels(area);
  ASSERT_GT(Count(area, kYellowPixel), 0);
  VANTOR::DiscardAllSurfaces();
  VANTOR::RestoreLostSurfaces();
  ClearBack();
  VANTOR::DrawOverlays(false);
  EXPECT_EQ(BackPixels(area), before);
  // And hidden and shown again, which gives the pixels up and back.
  box.Hide();
  box.Show();
  ClearBack();
  VANTOR::DrawOverlays(false);
  EXPECT_EQ(BackPixels(area), before);
  box.UnregisterThis();
}

}  // namespace
