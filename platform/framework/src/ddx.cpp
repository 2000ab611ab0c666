// Dialog data exchange: DDX_ moves a value between a control and a member, DDV_ checks it.
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "vantor/cdialog.h"
#include "vantor/cwinapp.h"
#include "vantor/platform.h"

namespace {

// The caption falls back to the application's name when the dialog has no title or there is no
// dialog window.
void Warn(CDataExchange* dx, const char* text) {
  CString caption;
  if (dx->m_pDlgWnd) dx->m_pDlgWnd->GetWindowText(caption);
  if (caption.IsEmpty() && vt::fw::CurrentApp()) caption = vt::fw::CurrentApp()->m_pszAppName;
  vt::ShowWarningBox(caption, text);
}

// The control's text as a whole number within [low, high]; false when it is not one.
bool ParseWhole(const CString& text, long long low, long long high, long long& value) {
  CString trimmed(text);
  trimmed.Trim();
  if (trimmed.IsEmpty()) return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but never clears it, so a stale value would reject a good
  // number.
  errno = 0;
  value = std::strtoll(trimmed, &end, 10);
  // The end check refuses trailing text: "12abc" stops at 'a'. Text without digits leaves end at
  // its start and fails the same way.
  return errno == 0 && end && *end == '\0' && value >= low && value <= high;
}

}  // namespace

// Records the control it finds, which is how Fail and DDV_MaxChars know where to act without being
// given an id.
HWND CDataExchange::PrepareCtrl(int id) {
  HWND control = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, id) : nullptr;
  if (!control) {
    vt::Warn("dialog data exchange: there is no control %d", id);
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    // Cleared before Fail, which would otherwise put the focus on the control of an earlier
    // exchange.
    m_hWndLastControl = nullptr;
    m_idLastControl = id;
    Fail();
  }
  m_hWndLastControl = control;
  m_idLastControl = id;
  return control;
}

// Never returns: callers rely on the throw to skip the rest of the exchange.
void CDataExchange::Fail() {
  if (m_bSaveAndValidate && m_hWndLastControl) ::SetFocus(m_hWndLastControl);
  throw vt::fw::DataExchangeFailure();
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
  HWND control = dx->PrepareEditCtrl(id);
  if (dx->m_bSaveAndValidate) {
    CWnd::FromHandle(control)->GetWindowText(value);
  } else {
    ::SetWindowTextA(control, value);
  }
}

// The format must match Number, because the value goes through a printf-style argument list. On
// bad input Fail throws before the assignment, so the member keeps its old value.
template <class Number>
static void ExchangeWhole(CDataExchange* dx, int id, Number& value, long long low, long long high,
                          const char* format, const char* complaint) {
  HWND control = dx->PrepareEditCtrl(id);
  if (!dx->m_bSaveAndValidate) {
    CString text;
    text.Format(format, value);
    ::SetWindowTextA(control, text);
    return;
  }
  CString text;
  CWnd::FromHandle(control)->GetWindowText(text);
  long long parsed = 0;
  if (!ParseWhole(text, low, high, parsed)) {
    Warn(dx, complaint);
    dx->Fail();
  }
  value = static_cast<Number>(parsed);
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
  ExchangeWhole(dx, id, value, INT_MIN, INT_MAX, "%d", "Please enter an integer.");
}

// Parsing as long long lets "-1" arrive as -1 and fail the lower bound instead of wrapping to a
// huge unsigned value. Zero is accepted.
void DDX_Text(CDataExchange* dx, int id, UINT& value) {
  ExchangeWhole(dx, id, value, 0, UINT_MAX, "%u", "Please enter a positive integer.");
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
  HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) {
    value = static_cast<int>(::SendMessageA(control, BM_GETCHECK, 0, 0));
  } else {
    ::SendMessageA(control, BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
  }
}

// Call it straight after the DDX_Text of the same control, since the limit goes to whichever
// control was prepared last.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars) {
  if (!dx->m_bSaveAndValidate) {
    if (dx->m_hWndLastControl) ::SendMessageA(dx->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(maxChars), 0);
    return;
  }
  if (value.GetLength() > maxChars) {
    CString complaint;
    complaint.Format("Please enter no more than %d characters.", maxChars);
    Warn(dx, complaint);
    dx->Fail();
  }
}
