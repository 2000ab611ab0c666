// CDialog: a modal dialog built from a template, with data exchange between its controls and the
// dialog object's members.
//
// Templates are data. Positions and sizes are in dialog units of the template's 8-point font:
// one horizontal unit is 1.5 pixels and one vertical unit 1.625 pixels (a 4 x 8 unit character
// cell is 6 x 13 pixels). The template's size is the client area; the frame and caption are added
// around it. A module lists its templates as resources of type RT_DIALOG whose data is the
// template record itself:
//
//   const vt::fw::DialogTemplate kAbout{
//       100, "About", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, "MS Sans Serif", 8,
//       0, 0, 180, 60,
//       {{IDOK, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 65, 40, 50, 14, "OK"},
//        {1000, "STATIC", SS_CENTER, 10, 10, 160, 20, "Hello"}}};
//   VT_RESOURCES(VT_RESOURCE(vt::res::kDialog, 100, &kAbout, sizeof kAbout));
//
// CDialog(100, parent) finds it among the resources of the current module state.
#pragma once

#include <stdexcept>
#include <vector>

#include "vantor/cstring.h"
#include "vantor/cwnd.h"
#include "vantor/win32.h"

class CDialog;

namespace vt::fw {

struct DialogItem {
  int id = 0;
  const char* className = "";  // "BUTTON", "STATIC", "EDIT" or any registered class
  DWORD style = 0;             // WS_CHILD and WS_VISIBLE are added
  short x = 0, y = 0, cx = 0, cy = 0;
  const char* text = "";
};

struct DialogTemplate {
  int id = 0;
  const char* caption = "";
  DWORD style = 0;
  const char* font = "";
  int pointSize = 8;
  short x = 0, y = 0, cx = 0, cy = 0;  // x and y are not used: dialogs open centred
  std::vector<DialogItem> items;
};

// Dialog units to pixels (see above).
constexpr int DialogUnitsToPixelsX(int units) { return units * 3 / 2; }
constexpr int DialogUnitsToPixelsY(int units) { return units * 13 / 8; }

// The template with the id among the current module state's resources, or null.
const DialogTemplate* FindDialogTemplate(int id);

// The window class of dialog windows.
constexpr const char* kDialogClassName = "VtDialog";

// What CDataExchange::Fail throws; UpdateData catches it and answers FALSE.
struct DataExchangeFailure : std::runtime_error {
  DataExchangeFailure() : std::runtime_error("dialog data exchange failed") {}
};

// The innermost dialog whose modal loop runs, or null (tests and tools use it to find the box).
::CDialog* ActiveModalDialog();

}  // namespace vt::fw

class CDataExchange;

class CDialog : public CWnd {
 public:
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  explicit CDialog(const vt::fw::DialogTemplate* dialogTemplate, CWnd* parent = nullptr);
  ~CDialog() override;

  // Creates the dialog and its controls, runs it until EndDialog and returns the result; -1 when
  // the dialog cannot be created (no template, a control of an unknown class) or WM_QUIT ended it
  // (the quit message is posted again for the outer loop).
  virtual int DoModal();
  // Ends the modal loop with the result (after the handler that called it returns).
  void EndDialog(int result);
  // -1 while the modal loop runs and before it started.
  int GetModalResult() const { return m_nModalResult; }

  // WM_INITDIALOG: by default loads the controls (UpdateData(FALSE)) and returns TRUE (focus to
  // the first control that takes it).
  virtual BOOL OnInitDialog();
  // Moves data between controls and members: save TRUE reads the controls (and validates), FALSE
  // fills them. False when a validation failed; the offending control then has the focus.
  BOOL UpdateData(BOOL saveAndValidate = TRUE);
  virtual void DoDataExchange(CDataExchange* dx);
  // IDOK: UpdateData(TRUE), and EndDialog(IDOK) when it succeeded. IDCANCEL: EndDialog(IDCANCEL).
  virtual void OnOK();
  virtual void OnCancel();

  CWnd* m_pParentWnd = nullptr;
  UINT m_nIDHelp = 0;  // the template id

 protected:
  LRESULT OnInitDialogMessage(WPARAM wParam, LPARAM lParam);
  void OnClose();
  void OnPaint();
  LRESULT OnGetDefId(WPARAM wParam, LPARAM lParam);
  // Enter, Escape and Tab for the dialog and its controls; true when the message was used.
  BOOL IsDialogMessage(MSG* msg);

  int m_nModalResult = -1;
  DECLARE_MESSAGE_MAP()

 private:
  const vt::fw::DialogTemplate* template_ = nullptr;
  bool modalRunning_ = false;
  bool endRequested_ = false;

  const vt::fw::DialogTemplate* ResolveTemplate() const;
  bool CreateDialogWindow(const vt::fw::DialogTemplate& t, HWND owner);
  void RunModalLoop(HWND owner);
  HWND DefaultButton() const;
  void MoveFocus(bool forward);
};

// Data exchange for one UpdateData call.
class CDataExchange {
 public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}

  // The control with the id (remembered for the DDV_ calls that follow); fails when missing.
  HWND PrepareCtrl(int id);
  HWND PrepareEditCtrl(int id) { return PrepareCtrl(id); }
  // Ends the exchange as failed: the last prepared control gets the focus.
  [[noreturn]] void Fail();

  CWnd* m_pDlgWnd;
  BOOL m_bSaveAndValidate;
  HWND m_hWndLastControl = nullptr;
  int m_idLastControl = 0;
};

void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
// Check boxes: BST_UNCHECKED / BST_CHECKED.
void DDX_Check(CDataExchange* dx, int id, int& value);
// On save: fails when the text is longer than maxChars. On load: limits the edit control to it.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars);
