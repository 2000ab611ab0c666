/*
 * Operates the driver warning dialog by clicks and checks its result code and what it stores in
 * the registry. The steps run inside DoModal, and input queued by one is delivered before the
 * next, so each step can read the value the previous click stored. Ticking and clearing the box
 * must show in the registry while the dialog is still open, and cancelling with the box untouched
 * must store nothing.
 */
#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "vantor/headless.h"
#include "vantor/kernel_dialogs.h"

namespace {

class DriverWarningTest : public DialogTest {
 protected:
  // The stored check box state, or -1 when there is none.
  static long Stored() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, VANTOR::kWarningsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return -1;
    DWORD value = 0, type = 0, size = sizeof value;
    const LONG got = RegQueryValueExA(key, VANTOR::kDriverWarningValue, nullptr, &type,
                                      reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    // A value of another type counts as none, as does one longer than four bytes, because the
    // query then fails.
    return got == ERROR_SUCCESS && type == REG_DWORD ? static_cast<long>(value) : -1;
  }
};

TEST_F(DriverWarningTest, CheckBoxIsStoredAtOnceAndUpdateDriverEndsWithThree) {
  StartGame(GameForm::Windowed);
  VT_MANAGE_MODULE_STATE(&VANTOR::KernelModuleState());
  DisplayDriverWarningDlg dialog(CWnd::FromHandle(Game()));
  // Stored gives -1 when nothing is there, so -2 marks a step that did not run.
  long afterCheck = -2, afterUncheck = -2;
  CString caption, text;
  const int check = VANTOR::kDriverWarningNeverAgainId;
  WhenOpen({[&](CDialog& d) {
              d.GetWindowText(caption);
              text = ControlText(d, VANTOR::kDriverWarningTextId);
              Click(d, check);
            },
            [&](CDialog& d) {
              afterCheck = Stored();
              Click(d, check);
            },
            [&](CDialog& d) {
              afterUncheck = Stored();
              Click(d, VANTOR::kDriverWarningUpdateId);
            }});
  EXPECT_EQ(dialog.DoModal(), VANTOR::kDriverWarningUpdateId);
  EXPECT_STREQ(caption, "Warning! Display Device Detected");
  EXPECT_NE(std::string(text).find("\"Update Driver\" button below"), std::string::npos);
  EXPECT_EQ(afterCheck, BST_CHECKED);
  EXPECT_EQ(afterUncheck, BST_UNCHECKED);
  EXPECT_EQ(Stored(), BST_UNCHECKED);
}

TEST_F(DriverWarningTest, PlayAnywayCancels) {
  StartGame(GameForm::Windowed);
  VT_MANAGE_MODULE_STATE(&VANTOR::KernelModuleState());
  DisplayDriverWarningDlg dialog(CWnd::FromHandle(Game()));
  WhenOpen([&](CDialog& d) { Click(d, IDCANCEL); });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(Stored(), -1);
}

}  // namespace
