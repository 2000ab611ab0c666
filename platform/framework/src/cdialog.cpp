/*
 * Builds dialog windows from template records, runs them modally and gives them a dialog's
 * keyboard handling. DoModal finds the template, disables the owner, creates the window with its
 * controls and pumps messages until EndDialog is called, the window goes or the program quits. The
 * loop offers each message to IsDialogMessage first, which turns Return and Escape into WM_COMMAND
 * and Tab into a focus change; the message map leads those commands to OnOK and OnCancel. Open
 * modal dialogs sit on one stack shared by the whole program, the innermost last.
 */
#include "vantor/cdialog.h"

#include <vector>

#include "framework_internal.h"
#include "vantor/cwinapp.h"
#include "vantor/module_state.h"
#include "vantor/platform.h"

namespace vt::fw {
namespace {

constexpr WPARAM kMsgfDialogBox = 0;  // WM_ENTERIDLE: a dialog box waits
constexpr LRESULT kHasDefId = 0x534B;  // DM_GETDEFID: the high word of an answer with an id

// Holds plain pointers and owns nothing; DoModal and the destructor take a dialog off again.
std::vector<CDialog*>& ModalStack() {
  static std::vector<CDialog*> stack;
  return stack;
}

// A window that may own a dialog: the top-level window of hwnd.
HWND TopLevelOf(HWND hwnd) {
  while (hwnd && (GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_CHILD)) hwnd = GetParent(hwnd);
  return hwnd;
}

bool IsPushButton(HWND hwnd) {
  const ControlKind kind = KindOfControl(hwnd);
  return kind == ControlKind::PushButton || kind == ControlKind::DefPushButton;
}

bool TakesFocus(HWND hwnd) { return hwnd && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd); }

}  // namespace

// Searches the module whose state is current, so one id can name different templates in different
// modules. A missing resource and one of the wrong size both give null.
const DialogTemplate* FindDialogTemplate(int id) {
  const HMODULE module = CurrentModuleState().ResourceHandle();
  HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(id), RT_DIALOG);
  if (!resource) return nullptr;
  // The resource's data is the template record itself; anything of another size is not one.
  if (SizeofResource(module, resource) != sizeof(DialogTemplate)) return nullptr;
  return static_cast<const DialogTemplate*>(LoadResourceData(module, resource));
}

CDialog* ActiveModalDialog() { return ModalStack().empty() ? nullptr : ModalStack().back(); }

}  // namespace vt::fw

// BN_CLICKED is 0, the code ON_COMMAND registers, so a click on the IDOK button and the command
// sent for Return both reach OnOK.
BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_MESSAGE(WM_INITDIALOG, OnInitDialogMessage)
  ON_MESSAGE(DM_GETDEFID, OnGetDefId)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
  ON_WM_CLOSE()
  ON_WM_PAINT()
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent) : m_pParentWnd(parent), m_nIDHelp(templateId) {}

// Only the pointer is kept, so the template must outlive the dialog. With null, ResolveTemplate
// falls back to a resource lookup for id 0.
CDialog::CDialog(const vt::fw::DialogTemplate* dialogTemplate, CWnd* parent)
    : m_pParentWnd(parent),
      m_nIDHelp(dialogTemplate ? static_cast<UINT>(dialogTemplate->id) : 0),
      template_(dialogTemplate) {}

// Keeps ActiveModalDialog() from returning a dead object; erasing a dialog that is not on the
// stack does nothing.
CDialog::~CDialog() {
  auto& stack = vt::fw::ModalStack();
  std::erase(stack, this);
}

// A resource template is looked up anew on every call, also for painting and keys, so the module
// state that finds it has to stay current while the dialog is open.
const vt::fw::DialogTemplate* CDialog::ResolveTemplate() const {
  return template_ ? template_ : vt::fw::FindDialogTemplate(static_cast<int>(m_nIDHelp));
}

// Returns the value given to EndDialog, or -1 when the template is not found, the dialog is open
// already, creation fails or the program quits.
int CDialog::DoModal() {
  const vt::fw::DialogTemplate* t = ResolveTemplate();
  if (!t) {
    vt::Warn("CDialog: dialog template %u not found in the resources of module \"%s\"", m_nIDHelp,
             vt::fw::CurrentModuleState().name);
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return -1;
  }
  if (m_hWnd) return -1;  // this dialog is open already

  HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
  if (!owner && vt::fw::CurrentApp() && vt::fw::CurrentApp()->m_pMainWnd) {
    owner = vt::fw::CurrentApp()->m_pMainWnd->m_hWnd;
  }
  // A child window is replaced by its top-level window, because disabling that one blocks input to
  // everything inside it.
  owner = vt::fw::TopLevelOf(owner);
  if (owner && !::IsWindow(owner)) owner = nullptr;

  // Reset before the window is created: the object may be run again, and OnInitDialog may already
  // call EndDialog, whose result must survive.
  m_nModalResult = -1;
  endRequested_ = false;
  // An owner that was disabled already, say by an outer dialog, is left alone here and stays
  // disabled afterwards.
  const bool disableOwner = owner && ::IsWindowEnabled(owner);
  if (disableOwner) ::EnableWindow(owner, FALSE);

  int result = -1;
  if (CreateDialogWindow(*t, owner)) {
    vt::fw::ModalStack().push_back(this);
    RunModalLoop(owner);
    std::erase(vt::fw::ModalStack(), this);
    result = m_nModalResult;
  }
  // The owner comes back before the dialog goes, so that it is the one activated.
  if (disableOwner && ::IsWindow(owner)) ::EnableWindow(owner, TRUE);
  if (m_hWnd) {
    ShowWindow(SW_HIDE);
    DestroyWindow();
  }
  if (owner && ::IsWindow(owner)) {
    ::SetForegroundWindow(owner);
    ::SetFocus(owner);
  }
  return result;
}

bool CDialog::CreateDialogWindow(const vt::fw::DialogTemplate& t, HWND owner) {
  using vt::fw::DialogUnitsToPixelsX;
  using vt::fw::DialogUnitsToPixelsY;
  if (!vt::fw::EnsureFrameworkClass(vt::fw::kDialogClassName, DefWindowProcA, 0) ||
      !vt::fw::EnsureControlClasses()) {
    vt::Warn("CDialog: cannot register the dialog window classes");
    return false;
  }
  // WS_VISIBLE is held back so that the window stays hidden until its controls exist and
  // WM_INITDIALOG is handled.
  const DWORD style = (t.style | WS_POPUP) & ~(WS_CHILD | WS_VISIBLE);
  DWORD exStyle = (t.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0;
  // Over a topmost owner (a full-screen game) the dialog must be topmost too, or it opens behind it.
  if (owner && (::GetWindowLongPtrA(owner, GWL_EXSTYLE) & WS_EX_TOPMOST)) exStyle |= WS_EX_TOPMOST;
  // The template's size is that of the client area. The adjustment may push left and top below
  // zero, so only width and height are used: edges -3 and 303 make a width of 306.
  CRect frame(0, 0, DialogUnitsToPixelsX(t.cx), DialogUnitsToPixelsY(t.cy));
  AdjustWindowRectEx(frame, style, FALSE, exStyle);

  // Centres on the screen unless the owner is visible and not minimised. An owner at (100, 100,
  // 900, 700) has its centre at (500, 400), so a frame 306 wide starts at x = 347.
  CRect area(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  if (owner && ::IsWindowVisible(owner) && !::IsIconic(owner)) ::GetWindowRect(owner, area);
  const CPoint centre = area.CenterPoint();
  if (!CreateEx(exStyle, vt::fw::kDialogClassName, t.caption, style, centre.x - frame.Width() / 2,
                centre.y - frame.Height() / 2, frame.Width(), frame.Height(), owner, nullptr)) {
    vt::Warn("CDialog: cannot create the window of dialog %d", t.id);
    return false;
  }
  for (const vt::fw::DialogItem& item : t.items) {
    // For a child window the menu argument carries the control id, by which GetDlgItem finds it
    // later.
    HWND control = CreateWindowExA(0, item.className, item.text ? item.text : "", item.style | WS_CHILD | WS_VISIBLE,
                                   DialogUnitsToPixelsX(item.x), DialogUnitsToPixelsY(item.y),
                                   DialogUnitsToPixelsX(item.cx), DialogUnitsToPixelsY(item.cy), m_hWnd,
                                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)),
                                   GetModuleHandleA(nullptr), nullptr);
    if (!control) {
      // Read before the warning and the teardown, either of which could replace it.
      const DWORD error = GetLastError();
      vt::Warn("CDialog: dialog %d: cannot create control %d of class \"%s\"", t.id, item.id,
               item.className ? item.className : "(null)");
      DestroyWindow();
      SetLastError(error);  // the control's reason, not the teardown's
      return false;
    }
  }
  HWND first = nullptr;
  for (const vt::fw::DialogItem& item : t.items) {
    HWND control = ::GetDlgItem(m_hWnd, item.id);
    if ((item.style & WS_TABSTOP) && vt::fw::TakesFocus(control)) {
      first = control;
      break;
    }
  }
  // Sent while the dialog is still hidden, so changes made by OnInitDialog do not show one by one.
  const LRESULT focusDefault = SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(first), 0);
  if (!m_hWnd) return false;  // the dialog ended itself during initialisation
  ShowWindow(SW_SHOW);
  SetForegroundWindow();
  if (focusDefault) ::SetFocus(first ? first : m_hWnd);
  Invalidate(FALSE);
  UpdateWindow();  // the first picture before the loop starts waiting
  return true;
}

void CDialog::RunModalLoop(HWND owner) {
  modalRunning_ = true;
  bool idleTold = false;
  MSG msg{};
  while (!endRequested_ && m_hWnd) {
    // The owner hears once per idle stretch that the dialog waits.
    if (!idleTold && owner && ::IsWindow(owner) && !PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      idleTold = true;
      ::SendMessageA(owner, WM_ENTERIDLE, vt::fw::kMsgfDialogBox, reinterpret_cast<LPARAM>(m_hWnd));
      // The owner's handler may have ended the dialog, so the loop condition is checked again
      // before GetMessageA can block.
      continue;
    }
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) {
      // The program is ending: leave the dialog and let the outer loop see the quit message too.
      if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
      m_nModalResult = -1;
      break;
    }
    idleTold = false;
    if (!IsDialogMessage(&msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  modalRunning_ = false;
}

// Does not destroy the window: DoModal does that after the loop, so the calling handler still has
// a live one. When called before the loop starts, the flag alone makes the loop end at once.
void CDialog::EndDialog(int result) {
  m_nModalResult = result;
  endRequested_ = true;
  // Wakes a loop that waits for input, so that it sees the end at once.
  if (modalRunning_ && m_hWnd) PostMessage(WM_NULL);
}

// A focused push button wins over the template's default one, so Return presses the button the
// user is on.
HWND CDialog::DefaultButton() const {
  HWND focus = ::GetFocus();
  if (focus && ::GetParent(focus) == m_hWnd && vt::fw::IsPushButton(focus)) return focus;
  const vt::fw::DialogTemplate* t = ResolveTemplate();
  if (!t) return nullptr;
  for (const vt::fw::DialogItem& item : t->items) {
    HWND control = ::GetDlgItem(m_hWnd, item.id);
    if (vt::fw::KindOfControl(control) == vt::fw::ControlKind::DefPushButton) return control;
  }
  return nullptr;
}

// Template order is the tab order. The stops are collected on each call because controls can be
// hidden or disabled meanwhile.
void CDialog::MoveFocus(bool forward) {
  const vt::fw::DialogTemplate* t = ResolveTemplate();
  if (!t) return;
  std::vector<HWND> stops;
  for (const vt::fw::DialogItem& item : t->items) {
    HWND control = ::GetDlgItem(m_hWnd, item.id);
    if ((item.style & WS_TABSTOP) && vt::fw::TakesFocus(control)) stops.push_back(control);
  }
  if (stops.empty()) return;
  const HWND focus = ::GetFocus();
  // The size serves as "focus is on none of the stops"; the move then starts at the first or last
  // stop.
  size_t at = stops.size();
  for (size_t i = 0; i < stops.size(); ++i) {
    if (stops[i] == focus) at = i;
  }
  size_t next;
  if (at == stops.size()) {
    next = forward ? 0 : stops.size() - 1;
  } else {
    // Adding the size before subtracting one keeps the unsigned value from wrapping: with 3 stops,
    // back from 0 is (0 + 3 - 1) % 3 = 2, and forward from 2 is 0.
    next = forward ? (at + 1) % stops.size() : (at + stops.size() - 1) % stops.size();
  }
  ::SetFocus(stops[next]);
}

// TRUE means the message is used up, and the modal loop then neither translates nor dispatches it.
// Only messages for the dialog or its direct children are considered.
BOOL CDialog::IsDialogMessage(MSG* msg) {
  if (!m_hWnd || !msg || (msg->hwnd != m_hWnd && ::GetParent(msg->hwnd) != m_hWnd)) return FALSE;
  if (msg->message == WM_KEYDOWN) {
    switch (static_cast<int>(msg->wParam)) {
      case VK_RETURN: {
        HWND button = DefaultButton();
        if (button && !::IsWindowEnabled(button)) return TRUE;
        // Without a default button Return still sends IDOK, with a null control handle.
        const int id = button ? ::GetDlgCtrlID(button) : IDOK;
        SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
        return TRUE;
      }
      case VK_ESCAPE:
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                    reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, IDCANCEL)));
        return TRUE;
      case VK_TAB:
        // The high bit of the key state means the key is down, so Shift+Tab goes backward.
        MoveFocus((GetKeyState(VK_SHIFT) & 0x8000) == 0);
        return TRUE;
      default:
        return FALSE;
    }
  }
  // Characters of the keys used above never reach the controls.
  if (msg->message == WM_CHAR && (msg->wParam == '\r' || msg->wParam == 0x1B || msg->wParam == '\t')) return TRUE;
  return FALSE;
}

LRESULT CDialog::OnInitDialogMessage(WPARAM, LPARAM) { return OnInitDialog(); }

LRESULT CDialog::OnGetDefId(WPARAM, LPARAM) {
  HWND button = DefaultButton();
  // The id goes in the low word and the marker in the high one: id 1 gives 0x534B0001. Zero means
  // no default button.
  return button ? MAKELONG(::GetDlgCtrlID(button), vt::fw::kHasDefId) : 0;
}

// The value travels back through WM_INITDIALOG to CreateDialogWindow: TRUE lets it set the focus,
// FALSE leaves the focus where an override put it.
BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

// FALSE fills the controls, TRUE reads and checks them. Only a DataExchangeFailure becomes a FALSE
// result; other exceptions pass through.
BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (const vt::fw::DataExchangeFailure&) {
    return FALSE;
  }
  return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;  // the dialog stays open on the offending control
  EndDialog(IDOK);
}

// Unlike OnOK it does not call UpdateData, so invalid input cannot keep the dialog open.
void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// The close box asks the same as Escape.
void CDialog::OnClose() {
  // Going through the command lets a derived class's IDCANCEL handler decide. The base class's
  // OnClose is not called.
  SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, IDCANCEL)));
}

void CDialog::OnPaint() {
  if (const vt::fw::DialogTemplate* t = ResolveTemplate()) vt::fw::PaintDialog(m_hWnd, *t);
  Default();  // validates
}
