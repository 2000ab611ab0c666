// The kernel's error box and VANTOR::ErrorMessage, which shows it over the game in either form.
#include "vantor/error_message.h"

#include "vantor/kernel_dialogs.h"
#include "vantor/kernel_state.h"
#include "vantor/mvmouse.h"
#include "vantor/trace.h"

ErrorMessageDlg::ErrorMessageDlg(CWnd* parent) : MvDirectXDialog(VANTOR::kErrorDialogId, parent) {}

void ErrorMessageDlg::DoDataExchange(CDataExchange* dx) {
  MvDirectXDialog::DoDataExchange(dx);
  DDX_Text(dx, VANTOR::kErrorTextId, m_text);
  DDV_MaxChars(dx, m_text, VANTOR::kErrorTextMaxChars);
}

BOOL ErrorMessageDlg::OnInitDialog() {
  // A longer text would fail the check when OK reads it back, and the box could not be closed.
  if (m_text.GetLength() > VANTOR::kErrorTextMaxChars) {
    m_text = m_text.Left(VANTOR::kErrorTextMaxChars);
    VANTOR::Log("WARNING: error message too long, only its first 20000 characters are shown\n");
  }
  MvDirectXDialog::OnInitDialog();
  SetForegroundWindow();
  return TRUE;
}

namespace VANTOR {

void ErrorMessage(const char* text) {
  VT_MANAGE_MODULE_STATE(&KernelModuleState());
  ShowMouse(true);
  MvDirectXDialog::EnableFullScreenSupport(true);
  {
    ErrorMessageDlg dialog(CWnd::FromHandle(GetHwnd()));
    dialog.m_text = text ? text : "";
    dialog.DoModal();
  }
  MvDirectXDialog::EnableFullScreenSupport(false);
  ShowMouse(!Kernel().cursorOff);
}

}  // namespace VANTOR
