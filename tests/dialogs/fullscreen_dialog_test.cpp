/*
 * Drives MvDirectXDialog's full-screen support switch and DoModal, and checks what they leave
 * behind: the support count and the list of open dialogs in VANTOR::Dialogs(), the trace and the
 * engine's call log. Some tests set the kernel's flags by hand and use a template that does not
 * exist; the others start a game and open a real box. DoModal blocks until its box ends, so those
 * tests register a WhenOpen callback first and act on the box from inside it.
 */
#include <gtest/gtest.h>

#include <string>

#include "dialog_fixture.h"
#include "vantor/fullscreen_dialog.h"
#include "vantor/headless.h"
#include "vantor/kernel_dialogs.h"
#include "vantor/dialog_state.h"

namespace {

constexpr UINT kNoSuchTemplate = 59999;

using DxDialogTest = DialogTest;

TEST_F(DxDialogTest, NestedSupportActsOnlyAtTheOuterLevel) {
  // The count runs 1, 2, 1, 0, yet the four calls leave one trace line of each kind: the inner
  // pair only counts.
  MvDirectXDialog::EnableFullScreenSupport(true);
  MvDirectXDialog::EnableFullScreenSupport(true);
  EXPECT_EQ(VANTOR::Dialogs().fullScreenDialogSupport, 2);
  MvDirectXDialog::EnableFullScreenSupport(false);
  MvDirectXDialog::EnableFullScreenSupport(false);
  EXPECT_EQ(VANTOR::Dialogs().fullScreenDialogSupport, 0);
  EXPECT_EQ(TraceCount("Fullscreen dialogs enabled\n"), 1);
  EXPECT_EQ(TraceCount("Fullscreen dialogs disabled\n"), 1);
}

TEST_F(DxDialogTest, UnbalancedDisableGoesBelowZeroAndTheNextEnableDoesNotAct) {
  StartGame(GameForm::FullScreenHiding);
  // The count goes to -1 and back to 0. This enable does not bring it to 1, so it must neither
  // trace nor hide or minimize the game's window.
  MvDirectXDialog::EnableFullScreenSupport(false);
  EXPECT_EQ(VANTOR::Dialogs().fullScreenDialogSupport, -1);
  MvDirectXDialog::EnableFullScreenSupport(true);
  EXPECT_EQ(VANTOR::Dialogs().fullScreenDialogSupport, 0);
  EXPECT_EQ(TraceCount("Fullscreen dialogs"), 0);
  EXPECT_TRUE(IsWindowVisible(Game()));
  EXPECT_FALSE(IsIconic(Game()));
}

// A missing template makes the framework answer -1, so IDOK shows the dialog was never attempted.
struct ModalCase {
  const char* name;
  bool initialized;
  bool windowed;
  bool support;
  int expected;
};

class DxDialogModalTest : public DxDialogTest, public ::testing::WithParamInterface<ModalCase> {};

TEST_P(DxDialogModalTest, AnswersWithoutAWindowOnlyOverAnUnsupportedFullScreenGame) {
  const ModalCase& c = GetParam();
  VANTOR::KernelState& k = VANTOR::Kernel();
  k.bInitialized = c.initialized;
  k.bWindowed = c.windowed;
  if (c.support) VANTOR::Dialogs().fullScreenDialogSupport = 1;
  MvDirectXDialog dialog(kNoSuchTemplate);
  EXPECT_EQ(dialog.DoModal(), c.expected);
  // Holds for every case: neither a skipped dialog nor one that failed to open may stay in the
  // list.
  EXPECT_TRUE(VANTOR::Dialogs().fullScreenDialogs.IsEmpty());
}

// The first case is the only one answered with IDOK; each of the others flips just one of its
// three flags and gets -1.
INSTANTIATE_TEST_SUITE_P(Cases, DxDialogModalTest,
                         ::testing::Values(ModalCase{"FullScreenNoSupport", true, false, false, IDOK},
                                           ModalCase{"FullScreenSupported", true, false, true, -1},
                                           ModalCase{"Windowed", true, true, false, -1},
                                           ModalCase{"NotStarted", false, false, false, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The kernel's own template, run as a plain MvDirectXDialog.
class PlainBox : public MvDirectXDialog {
 public:
  explicit PlainBox(CWnd* parent) : MvDirectXDialog(VANTOR::kErrorDialogId, parent) {}
};

TEST_F(DxDialogTest, RunsOverAWindowedGameWithoutSupportAndIsListedWhileOpen) {
  StartGame(GameForm::Windowed);
  VT_MANAGE_MODULE_STATE(&VANTOR::KernelModuleState());
  PlainBox box(CWnd::FromHandle(Game()));
  bool listed = false;
  WhenOpen([&](CDialog& d) {
    const auto& open = VANTOR::Dialogs().fullScreenDialogs;
    // Noted while the box is open, because the list is empty again once DoModal has returned.
    listed = open.GetCount() == 1 && open.GetHead() == &d && &d == &box;
    vt::headless::PressKey(VK_RETURN);
  });
  EXPECT_EQ(box.DoModal(), IDOK);
  // IDOK alone proves little, since a dialog that was never attempted answers it too.
  EXPECT_TRUE(sawDialog);
  EXPECT_TRUE(listed);
  EXPECT_TRUE(VANTOR::Dialogs().fullScreenDialogs.IsEmpty());
}

TEST_F(DxDialogTest, DestroyedWhileModalEndsWithZero) {
  StartGame(GameForm::FullScreenClipping);
  MvDirectXDialog::EnableFullScreenSupport(true);
  VT_MANAGE_MODULE_STATE(&VANTOR::KernelModuleState());
  PlainBox box(CWnd::FromHandle(Game()));
  // The window goes without EndDialog, so no button's result is ever set.
  WhenOpen([](CDialog& d) { d.DestroyWindow(); });
  EXPECT_EQ(box.DoModal(), 0);
  EXPECT_TRUE(sawDialog);
  // Its destruction put the display back as a closed box does.
  EXPECT_TRUE(VANTOR::Kernel().flipEnabled);
  EXPECT_EQ(Calls().back(), "E.SyncWithGDI");
  MvDirectXDialog::EnableFullScreenSupport(false);
}

TEST_F(DxDialogTest, ClippingCaseRepaintsTheGameWhereTheDialogMoved) {
  StartGame(GameForm::FullScreenClipping);
  MvDirectXDialog::EnableFullScreenSupport(true);
  VT_MANAGE_MODULE_STATE(&VANTOR::KernelModuleState());
  PlainBox box(CWnd::FromHandle(Game()));
  std::vector<std::string> afterMove;
  WhenOpen([&](CDialog& d) {
    // Drops the calls made while opening, so that afterMove holds those of the move alone; it is
    // filled before EndDialog, as closing may log more.
    engine.log.Clear();
    d.MoveWindow(10, 20, 300, 160);
    afterMove = Calls();
    d.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(box.DoModal(), IDCANCEL);
  // One repaint for the move and one for the size change.
  const std::vector<std::string> repaint(2, "primary.Blt(back,(0,0,640,480),(0,0,640,480))");
  EXPECT_EQ(afterMove, repaint);
  MvDirectXDialog::EnableFullScreenSupport(false);
}

}  // namespace
