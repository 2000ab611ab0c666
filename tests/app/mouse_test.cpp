// Mouse messages into clicks, drags and button presses (HandleMouse), and the button list.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "app_fixture.h"
#include "vantor/kernel_state.h"
#include "vantor/platform.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Milliseconds from one reported click to the next that counts: 100 is enough, 99 is too few.
constexpr DWORD kClickGap = 100;

// The click timer starts at the first mouse message; the first gap has passed when a case begins.
class MouseTest : public AppTest {
 protected:
  // The first message is sent at (300,300), clear of the areas the button tests use.
  void SetUp() override {
    AppTest::SetUp();
    Mouse(300, 300);
    vt::AdvanceClock(kClickGap);
  }
};

// Counted from the first click, the clicks come at 0, 50, 100 and 199 ms. The one at 50 is dropped
// without restarting the gap, or the right click at 100 would be dropped too. That right click
// does restart it, so the left click at 199 is 99 ms late and is dropped.
TEST_F(MouseTest, ClicksCloserThanTheGapCountOnceForBothButtons) {
  LeftClickAt(10, 10);
  vt::AdvanceClock(50);
  LeftClickAt(11, 11);
  EXPECT_THAT(game->events, ElementsAre("LeftClick(10,10)"));

  vt::AdvanceClock(50);  // 100 ms after the reported click
  Mouse(12, 12, false, true);
  Mouse(12, 12, false, false);
  vt::AdvanceClock(99);  // a left click waits for the right one's gap as well
  LeftClickAt(13, 13);
  EXPECT_THAT(game->events, ElementsAre("LeftClick(10,10)", "RightClick(12,12)"));
}

TEST_F(MouseTest, TheGapAlsoRunsFromTheFirstMouseMessage) {
  // This undoes the message sent in SetUp, so the click at (10,10) starts the timer itself and is
  // lost. The second click comes a full gap later and counts.
  VANTOR::ResetKernelState();  // mouse handling as at the start of the process
  LeftClickAt(10, 10);
  vt::AdvanceClock(kClickGap);
  LeftClickAt(20, 20);
  EXPECT_THAT(game->events, ElementsAre("LeftClick(20,20)"));
}

struct DragCase {
  const char* name;
  bool left;
  int slack;  // pixels the mouse may wander before it drags
  const char* drag;
};

class DragTest : public MouseTest, public ::testing::WithParamInterface<DragCase> {
 protected:
  // Exactly one mouse button is down, the one the case is about.
  void MouseHeld(int x, int y) { Mouse(x, y, GetParam().left, !GetParam().left); }
};

// The slack is measured on each axis by itself: with a slack of 2, (102,98) is still no drag
// although it is about 2.8 pixels away, while (100,103) is one. Each message beyond the slack
// reports a drag again, with the press point and not the current position, so (100,103) and
// (150,150) give two equal entries.
TEST_P(DragTest, MovingBeyondTheSlackDragsFromThePressPoint) {
  const DragCase& c = GetParam();
  const std::string fromPress = std::string(c.drag) + "(100,100)";
  MouseHeld(100, 100);
  MouseHeld(100 + c.slack, 100 - c.slack);
  EXPECT_THAT(game->events, IsEmpty());

  MouseHeld(100, 101 + c.slack);
  MouseHeld(150, 150);
  MouseHeld(100, 100);  // back at the press point: no drag while there
  EXPECT_THAT(game->events, ElementsAre(fromPress, fromPress));

  // Released, the next press starts from its own point.
  Mouse(100, 100);
  // Clears the two drags and anything the release reported, leaving only the second press to
  // check.
  game->events.clear();
  MouseHeld(200, 200);
  MouseHeld(200 + c.slack + 1, 200);
  EXPECT_THAT(game->events, ElementsAre(std::string(c.drag) + "(200,200)"));
}

INSTANTIATE_TEST_SUITE_P(Buttons, DragTest,
                         ::testing::Values(DragCase{"Left", true, 2, "LeftDrag"},
                                           DragCase{"Right", false, 5, "RightDrag"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two buttons side by side and a third covering the first's area, registered last.
class ButtonMouseTest : public MouseTest {
 protected:
  void SetUp() override {
    MouseTest::SetUp();
    a = &AddTestButton("A", CRect(0, 0, 50, 50));
    b = &AddTestButton("B", CRect(100, 0, 150, 50));
    Mouse(300, 300);
    // Registering and the mouse message above have already set highlights; the tests start from
    // empty records.
    ClearCalls();
  }
  void ClearCalls() {
    a->calls.clear();
    b->calls.clear();
    game->events.clear();
  }
  TestButton* a = nullptr;
  TestButton* b = nullptr;
};

// The press gives Press and Highlight(on), and the two moves give one Highlight(off) each. The
// release message then highlights, calls Release, leaves out Click because the cursor is off the
// button, and highlights once more. B gets no call even from that last message, although the
// cursor is over it.
TEST_F(ButtonMouseTest, ReleasingAfterMovingOffThePressedButtonPressesNothing) {
  Mouse(10, 10, true);
  EXPECT_EQ(game->HeldButton(), a);
  Mouse(60, 10, true);
  Mouse(120, 10, true);  // over B, which stays out of it while A is held
  Mouse(120, 10, false);
  EXPECT_THAT(a->calls, ElementsAre("Press", "Highlight(on)", "Highlight(off)", "Highlight(off)",
                                    "Highlight(off)", "Release", "Highlight(off)"));
  EXPECT_THAT(b->calls, IsEmpty());
  EXPECT_THAT(game->events, IsEmpty()) << "no press and no click";
  EXPECT_EQ(game->HeldButton(), nullptr);
  EXPECT_EQ(Trace().find("BUTTON PRESS"), std::string::npos);
}

// The press message calls Press and then sets the highlight. The release message sets it, calls
// Release and Click, and sets it again, so Click runs when the button is already up. The press is
// reported to the game only after Click has answered true.
TEST_F(ButtonMouseTest, AClickThatCountsIsAButtonPress) {
  LeftClickAt(10, 10);
  EXPECT_THAT(a->calls, ElementsAre("Press", "Highlight(on)", "Highlight(on)", "Release", "Click", "Highlight(on)"));
  EXPECT_THAT(game->events, ElementsAre("Button(A)")) << "and no left click";
  EXPECT_NE(Trace().find("-BUTTON PRESS: A\n"), std::string::npos) << Trace();
}

TEST_F(ButtonMouseTest, AClickThatDoesNotCountOnlyHighlights) {
  // With Click answering false, the sequence of calls stays the same, but the game hears nothing:
  // no button press and no plain left click in its place.
  a->clickCounts = false;
  LeftClickAt(10, 10);
  EXPECT_THAT(a->calls, ElementsAre("Press", "Highlight(on)", "Highlight(on)", "Release", "Click", "Highlight(on)"));
  EXPECT_THAT(game->events, IsEmpty());
  EXPECT_EQ(Trace().find("BUTTON PRESS"), std::string::npos);
}

// The search follows the order of registration, so A would take the press if it were enabled;
// disabled, it is passed over for the button behind it in the list.
TEST_F(ButtonMouseTest, TheFirstEnabledButtonUnderTheCursorIsPressed) {
  TestButton& cover = AddTestButton("Cover", CRect(0, 0, 50, 50));
  a->Enable(false);
  ClearCalls();
  // ClearCalls knows only A and B, and registering has already given this button a highlight call.
  cover.calls.clear();
  LeftClickAt(10, 10);
  EXPECT_THAT(a->calls, IsEmpty()) << "a disabled button is neither pressed nor highlighted";
  EXPECT_THAT(cover.calls, ElementsAre("Press", "Highlight(on)", "Highlight(on)", "Release", "Click", "Highlight(on)"));
  EXPECT_THAT(game->events, ElementsAre("Button(Cover)"));
}

// The cursor is still over A at the release, so only its being disabled prevents the click. The
// highlight call after the release is left out as well.
TEST_F(ButtonMouseTest, ADisabledHeldButtonIsReleasedWithoutAClick) {
  Mouse(10, 10, true);
  a->Enable(false);
  a->calls.clear();
  Mouse(10, 10, false);
  EXPECT_THAT(a->calls, ElementsAre("Highlight(on)", "Release"));
  EXPECT_THAT(game->events, IsEmpty());
}

// Each message updates the highlight of A, whether or not the cursor is over it; the disabled B
// gets no call even when the cursor enters its area.
TEST_F(ButtonMouseTest, WithTheMouseUpEveryEnabledButtonFollowsTheCursor) {
  b->Enable(false);
  Mouse(10, 10);
  Mouse(120, 10);
  EXPECT_THAT(a->calls, ElementsAre("Highlight(on)", "Highlight(off)"));
  EXPECT_THAT(b->calls, IsEmpty());
}

TEST_F(ButtonMouseTest, ANewButtonTakesItsHighlightAtOnceUnlessAButtonIsHeld) {
  Mouse(120, 10);
  ClearCalls();
  TestButton& under = AddTestButton("Under", CRect(100, 0, 150, 50));
  TestButton& elsewhere = AddTestButton("Elsewhere", CRect(200, 0, 250, 50));
  EXPECT_THAT(under.calls, ElementsAre("Highlight(on)"));
  EXPECT_THAT(elsewhere.calls, ElementsAre("Highlight(off)"));

  // B was registered before Under, which covers the same area, so B takes the press. While it is
  // held, Late starts without a highlight although the cursor is inside it.
  Mouse(120, 10, true);  // B is held
  TestButton& late = AddTestButton("Late", CRect(100, 0, 150, 50));
  EXPECT_THAT(late.calls, ElementsAre("Highlight(off)"));

  const int count = game->Buttons().GetCount();
  // A null button is ignored, so the list never gets an empty entry.
  game->AddButton(nullptr);
  EXPECT_EQ(game->Buttons().GetCount(), count);
}

TEST_F(ButtonMouseTest, RemovingTheHeldButtonReleasesAndForgetsIt) {
  Mouse(10, 10, true);
  a->calls.clear();
  a->UnregisterButton();
  EXPECT_THAT(a->calls, ElementsAre("Release"));
  EXPECT_EQ(game->HeldButton(), nullptr);
  EXPECT_EQ(game->Buttons().Find(a), nullptr);

  a->calls.clear();
  // The left button went down before A was removed. With no held button left, its release is an
  // ordinary click at that point.
  Mouse(10, 10, false);
  EXPECT_THAT(a->calls, IsEmpty());
  EXPECT_THAT(game->events, ElementsAre("LeftClick(10,10)")) << "a plain click once the button is gone";
}

// A null name falls back to Name(). New buttons go to the end of the list, which matters because
// the first match under the cursor wins.
TEST_F(ButtonMouseTest, RegisteringNamesTheButtonAndKeepsTheOrder) {
  TestButton& unnamed = AddTestButton(nullptr, CRect(0, 0, 1, 1));
  EXPECT_EQ(unnamed.ButtonName(), unnamed.Name()) << "named after its picture";
  const LIST<MvButton*>& list = game->Buttons();
  ASSERT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetHead(), a);
  EXPECT_EQ(list.GetTail(), &unnamed);

  b->UnregisterButton();
  b->UnregisterButton();  // not in the list any more: nothing happens
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_EQ(game->Buttons().Find(b), nullptr);
}

// RegisterButton reaches the application through the kernel's pGame. Without one the button still
// takes its name, but it enters no list and gets no highlight call.
TEST_F(ButtonMouseTest, WithoutAnApplicationRegisteringDoesNothing) {
  VANTOR::GameHooks* const attached = VANTOR::Kernel().pGame;
  VANTOR::Kernel().pGame = nullptr;
  TestButton stray(cursor, CRect(0, 0, 10, 10));
  stray.RegisterButton("Stray");
  stray.UnregisterButton();
  EXPECT_EQ(stray.ButtonName(), "Stray");
  EXPECT_THAT(stray.calls, IsEmpty());
  // Put back before the test ends, so that the buttons TearDown unregisters find their application
  // again.
  VANTOR::Kernel().pGame = attached;
  EXPECT_EQ(game->Buttons().Find(&stray), nullptr);
}

}  // namespace
