// The display-driver warning: kept with its handlers among the kernel's dialogs, opened by nothing.
#include "vantor/kernel_dialogs.h"

namespace {

constexpr const char kDriverWarningText[] =
    "Detected a display adapter that may not run this game correctly without its latest video driver! "
    "Please be advised that this (and other games) may not run correctly if your display adapter does not "
    "have the latest video driver installed. We recommend that you make sure your video driver is "
    "up-to-date by clicking the \"Update Driver\" button below and downloading the latest driver from the "
    "adapter's maker.";

}  // namespace

BEGIN_MESSAGE_MAP(DisplayDriverWarningDlg, MvDirectXDialog)
  ON_BN_CLICKED(VANTOR::kDriverWarningUpdateId, OnUpdateDriver)
  ON_BN_CLICKED(VANTOR::kDriverWarningNeverAgainId, OnNeverAgain)
END_MESSAGE_MAP()

DisplayDriverWarningDlg::DisplayDriverWarningDlg(CWnd* parent)
    : MvDirectXDialog(VANTOR::kDriverWarningDialogId, parent), m_text(kDriverWarningText) {}

// Runs in both directions: on opening it fills the controls from the members, and UpdateData(TRUE)
// makes it read them back.
void DisplayDriverWarningDlg::DoDataExchange(CDataExchange* dx) {
  MvDirectXDialog::DoDataExchange(dx);
  DDX_Text(dx, VANTOR::kDriverWarningTextId, m_text);
  DDX_Check(dx, VANTOR::kDriverWarningNeverAgainId, m_neverAgain);
}

// Closes the box with the button's own id as the DoModal result, so a caller can tell it from IDOK
// (Exit Program) and IDCANCEL (Play Anyway).
void DisplayDriverWarningDlg::OnUpdateDriver() { EndDialog(VANTOR::kDriverWarningUpdateId); }

// Runs at every click on the check box, so clearing the tick overwrites an earlier choice; the box
// stays open.
void DisplayDriverWarningDlg::OnNeverAgain() {
  // Without this m_neverAgain would still hold the state from before the click.
  UpdateData(TRUE);
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, VANTOR::kWarningsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    // The choice is then not stored, and the user is not told.
    return;
  }
  // REG_DWORD data is four bytes: 1 when ticked, 0 when not.
  const DWORD value = static_cast<DWORD>(m_neverAgain);
  RegSetValueExA(key, VANTOR::kDriverWarningValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                 sizeof value);
  RegCloseKey(key);
}
