// The kernel's own dialogs, built from the templates among the kernel's resources: the error box
// behind VANTOR::ErrorMessage and the display-driver warning (kept, but nothing opens it).
#pragma once

#include "vantor/fullscreen_dialog.h"
#include "vantor/module_state.h"

namespace VANTOR {

// Template ids and control ids of the kernel's resources.
constexpr UINT kErrorDialogId = 101;
constexpr int kErrorTextId = 1000;
constexpr int kErrorTextMaxChars = 20000;

constexpr UINT kDriverWarningDialogId = 139;
constexpr int kDriverWarningNeverAgainId = 1050;
constexpr int kDriverWarningTextId = 1051;
constexpr int kDriverWarningUpdateId = 3;  // also the dialog's result for "Update Driver"
// Where the warning's check box is kept (HKEY_CURRENT_USER).
constexpr const char* kWarningsKey = "Software\\Morvane\\Warnings";
constexpr const char* kDriverWarningValue = "DisplayDriverWarning";

// The kernel library's module state: made current, dialog templates come from its resources.
vt::fw::ModuleState& KernelModuleState();

}  // namespace VANTOR

class ErrorMessageDlg : public MvDirectXDialog {
 public:
  explicit ErrorMessageDlg(CWnd* parent);

  // Set before DoModal. A longer text than the box takes is cut to its first
  // kErrorTextMaxChars characters when the box opens (with a trace warning), so that OK still
  // closes it.
  CString m_text;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
};

class DisplayDriverWarningDlg : public MvDirectXDialog {
 public:
  explicit DisplayDriverWarningDlg(CWnd* parent = nullptr);

  CString m_text;          // the warning, filled in at construction
  int m_neverAgain = 0;    // the check box: BST_UNCHECKED / BST_CHECKED

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnUpdateDriver();
  void OnNeverAgain();

  DECLARE_MESSAGE_MAP()
};
