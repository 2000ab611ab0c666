/*
 * Checks that the error box can be seen and closed in each form of the game, and that display,
 * cursor and window return to their former state. ShowAndClose scripts a single step that records
 * what is on screen while the box is open and then closes it; the tests compare that record with
 * the state after ErrorMessage returns. StartGame comes first in each test because the step asks
 * about the game's window. The last test runs the dialog class directly, to see its result when
 * the foreground is lost.
 */
#include <gtest/gtest.h>

#include <string>

#include "dialog_fixture.h"
#include "vantor/fullscreen_dialog.h"
#include "vantor/headless.h"
#include "vantor/kernel_internal.h"
#include "vantor/kernel_dialogs.h"
#include "vantor/dialog_state.h"
#include "vantor/error_message.h"
#include "vantor/vantor_wnd.h"

namespace {

// What the box showed, as the player saw it when it opened.
struct Seen {
  CString caption;
  CString text;
  bool flipEnabled = true;
  bool gameVisible = false;
  bool gameMinimised = false;
  bool cursorVisible = false;
  std::vector<std::string> calls;
};

class ErrorMessageTest : public DialogTest {
 protected:
  // Shows the box with text and closes it with press (Enter or a click on OK).
  Seen ShowAndClose(const char* text, bool click) {
    Seen seen;
    // The step runs inside ErrorMessage below, so capturing local variables by reference is sound.
    // Everything is recorded before the key or click, since closing the box undoes what opening it
    // changed.
    WhenOpen([&](CDialog& d) {
      d.GetWindowText(seen.caption);
      seen.text = ControlText(d, VANTOR::kErrorTextId);
      seen.flipEnabled = VANTOR::Kernel().flipEnabled;
      seen.gameVisible = IsWindowVisible(Game());
      seen.gameMinimised = IsIconic(Game());
      seen.cursorVisible = vt::headless::CursorVisible();
      seen.calls = Calls();
      if (click) {
        Click(d, IDOK);
      } else {
        vt::headless::PressKey(VK_RETURN);
      }
    });
    VANTOR::ErrorMessage(text);
    EXPECT_TRUE(sawDialog);
    EXPECT_FALSE(gaveUp) << "the box did not close";
    // Opening and closing must balance: a dialog left in the list or a support count above zero
    // would alter how the next box behaves.
    EXPECT_TRUE(VANTOR::Dialogs().fullScreenDialogs.IsEmpty());
    EXPECT_EQ(VANTOR::Dialogs().fullScreenDialogSupport, 0);
    return seen;
  }
};

struct FormCase {
  const char* name;
  GameForm form;
  bool click;
};

class ErrorMessageFormTest : public ErrorMessageTest, public ::testing::WithParamInterface<FormCase> {};

// The box must be seen and answer the player in every form, the full-screen window being topmost.
TEST_P(ErrorMessageFormTest, ShowsTheTextAndClosesOnOk) {
  StartGame(GetParam().form);
  const Seen seen = ShowAndClose("Disk full", GetParam().click);
  EXPECT_STREQ(seen.caption, "Error");
  EXPECT_STREQ(seen.text, "Disk full");
  EXPECT_TRUE(seen.cursorVisible);
  EXPECT_TRUE(VANTOR::Kernel().flipEnabled);
  EXPECT_TRUE(IsWindowVisible(Game()));
  EXPECT_FALSE(IsIconic(Game()));
}

// The hiding form closed with Enter is missing here because
// HidingCaseMinimisesAndHidesTheGameWhileOpen covers it.
INSTANTIATE_TEST_SUITE_P(Forms, ErrorMessageFormTest,
                         ::testing::Values(FormCase{"WindowedEnter", GameForm::Windowed, false},
                                           FormCase{"WindowedClick", GameForm::Windowed, true},
                                           FormCase{"ClippingEnter", GameForm::FullScreenClipping, false},
                                           FormCase{"ClippingClick", GameForm::FullScreenClipping, true},
                                           FormCase{"HidingClick", GameForm::FullScreenHiding, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ErrorMessageTest, WindowedLeavesTheDisplayAlone) {
  StartGame(GameForm::Windowed);
  const Seen seen = ShowAndClose("Disk full", false);
  EXPECT_TRUE(seen.flipEnabled);
  EXPECT_TRUE(seen.calls.empty());
  // The log is looked at again after closing, as the earlier copy shows only the calls made up to
  // the step.
  EXPECT_TRUE(engine.log.calls.empty());
  EXPECT_TRUE(seen.gameVisible);
}

TEST_F(ErrorMessageTest, ClippingCaseSharesThePrimaryWhileOpenAndGivesItBack) {
  StartGame(GameForm::FullScreenClipping);
  const Seen seen = ShowAndClose("Disk full", true);
  EXPECT_FALSE(seen.flipEnabled);
  EXPECT_TRUE(seen.gameVisible);
  const std::vector<std::string> opening{"primary.AttachClipper(window)", "E.SyncWithGDI"};
  // Only the end of the log is compared: the clipper is attached first, then the engine
  // synchronises with GDI. Calls before these two do not matter.
  EXPECT_EQ(std::vector<std::string>(seen.calls.end() - 2, seen.calls.end()), opening);
  const std::vector<std::string> all = Calls();
  const std::vector<std::string> closing{"primary.AttachClipper(null)", "primary.Blt(back,(0,0,640,480),(0,0,640,480))",
                                         "E.SyncWithGDI"};
  ASSERT_GE(all.size(), 3u);
  // On closing, the clipper comes off, the whole 640 x 480 back buffer is copied over the primary,
  // which paints over the place of the box, and GDI is synchronised last. The log still holds the
  // opening calls, so again only its end is compared.
  EXPECT_EQ(std::vector<std::string>(all.end() - 3, all.end()), closing);
  EXPECT_EQ(TraceCount("Fullscreen dialogs enabled\n"), 1);
  EXPECT_EQ(TraceCount("Fullscreen dialogs disabled\n"), 1);
}

TEST_F(ErrorMessageTest, HidingCaseMinimisesAndHidesTheGameWhileOpen) {
  StartGame(GameForm::FullScreenHiding);
  const Seen seen = ShowAndClose("Disk full", false);
  EXPECT_FALSE(seen.gameVisible);
  EXPECT_TRUE(seen.gameMinimised);
  // With the game's window hidden the box needs no share of the primary, so flipping stays on and
  // no surface is touched, either on opening or on closing.
  EXPECT_TRUE(seen.flipEnabled);
  EXPECT_TRUE(seen.calls.empty());
  EXPECT_TRUE(engine.log.calls.empty());
}

TEST_F(ErrorMessageTest, CursorSwitchedOffIsHiddenAgainAfterwards) {
  StartGame(GameForm::FullScreenHiding);
  // The kernel's flag and the cursor itself are both switched off, so the box has to show the
  // cursor for its own time and hide it again on closing.
  VANTOR::Kernel().cursorOff = true;
  ShowMouse(false);
  const Seen seen = ShowAndClose("Disk full", false);
  EXPECT_TRUE(seen.cursorVisible);
  EXPECT_FALSE(vt::headless::CursorVisible());
}

TEST_F(ErrorMessageTest, TextIsShownAsGivenWithoutFormatting) {
  StartGame(GameForm::Windowed);
  // Used as a format string, this text would make %s and %n reach for arguments that do not exist.
  // The line break has to come through unchanged as well.
  const Seen seen = ShowAndClose("100% sure: %s %n\nsecond line", false);
  EXPECT_STREQ(seen.text, "100% sure: %s %n\nsecond line");
  EXPECT_EQ(Trace().find("100%"), std::string::npos);
}

TEST_F(ErrorMessageTest, OverlongTextShowsItsStartAndStillCloses) {
  StartGame(GameForm::Windowed);
  // Four characters over the limit, so exactly the word at the end is cut off and the box shows
  // nothing but the letter a.
  const std::string text = std::string(VANTOR::kErrorTextMaxChars, 'a') + "tail";
  const Seen seen = ShowAndClose(text.c_str(), false);
  EXPECT_EQ(std::string(seen.text), text.substr(0, VANTOR::kErrorTextMaxChars));
  EXPECT_TRUE(vt::headless::Warnings().empty());
  EXPECT_EQ(TraceCount("WARNING: error message too long"), 1);
}

TEST_F(ErrorMessageTest, NullTextShowsAnEmptyBox) {
  StartGame(GameForm::Windowed);
  EXPECT_STREQ(ShowAndClose(nullptr, false).text, "");
}

TEST_F(ErrorMessageTest, TemplateComesFromTheKernelWhateverModuleIsCurrent) {
  StartGame(GameForm::Windowed);
  // Another module is current while the box opens. The box must still find its template, and the
  // caller's module must be current again afterwards.
  vt::fw::ModuleState elsewhere{nullptr, "elsewhere"};
  VT_MANAGE_MODULE_STATE(&elsewhere);
  ShowAndClose("Disk full", false);
  EXPECT_EQ(&vt::fw::CurrentModuleState(), &elsewhere);
}

TEST_F(ErrorMessageTest, LosingTheForegroundCancelsTheBoxThenTheGameGivesUpTheDisplay) {
  StartGame(GameForm::FullScreenClipping);
  // The player switches to another program while the box is the active window.
  WhenOpen([](CDialog& d) { vt::headless::Deactivate(d.m_hWnd); });
  VT_MANAGE_MODULE_STATE(&VANTOR::KernelModuleState());
  // ErrorMessage is bypassed here to get at DoModal's result, so the test switches full-screen
  // support on itself and off again after the box has closed.
  MvDirectXDialog::EnableFullScreenSupport(true);
  ErrorMessageDlg box(CWnd::FromHandle(Game()));
  EXPECT_EQ(box.DoModal(), IDCANCEL);
  MvDirectXDialog::EnableFullScreenSupport(false);
  EXPECT_FALSE(IsIconic(Game())) << "the deactivation waits for the box";
  // Delivers the messages still queued after the box has closed. Only then does the game minimise
  // itself and give back the display mode.
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  EXPECT_TRUE(IsIconic(Game()));
  EXPECT_EQ(TraceCount("Restoring display mode\n"), 1);
  EXPECT_FALSE(VANTOR::MainWindow().displayModeSet);
}

}  // namespace
