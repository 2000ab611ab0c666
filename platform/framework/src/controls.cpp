// The control windows dialogs are made of: "BUTTON" (push, default push, check box, auto check
// box), "STATIC" (text) and "EDIT" (one line of text, typed at its end). Their text is the
// window text; the rest of their state is kept here, per window. A change repaints the dialog
// around them, which draws them (see dialog_paint.cpp).
#include <string>
#include <unordered_map>

#include "framework_internal.h"
#include "vantor/win32.h"

namespace vt::fw {
namespace {

constexpr DWORD kButtonTypeMask = 0x0F;
// The limit of a fresh edit control; EM_LIMITTEXT with 0 comes back to it.
constexpr int kDefaultEditLimit = 30000;

struct ControlState {
  ControlKind kind = ControlKind::None;
  BOOL checked = FALSE;
  int limit = kDefaultEditLimit;
  bool pressed = false;
};

// Growth of an unordered_map does not move its elements, so the pointers StateOf and Track hand
// out hold until the window's entry is erased.
std::unordered_map<HWND, ControlState>& States() {
  static std::unordered_map<HWND, ControlState> states;
  return states;
}

ControlState* StateOf(HWND hwnd) {
  auto it = States().find(hwnd);
  return it == States().end() ? nullptr : &it->second;
}

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE)); }

// The low four bits hold one button type, not separate flags, so they are compared as a whole. A
// type without a case here, such as a radio button, counts as a push button.
ControlKind ButtonKind(DWORD style) {
  switch (style & kButtonTypeMask) {
    case BS_DEFPUSHBUTTON:
      return ControlKind::DefPushButton;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
      return ControlKind::CheckBox;
    default:
      return ControlKind::PushButton;
  }
}

// A control without a parent repaints itself.
void RepaintDialogOf(HWND control) {
  HWND parent = GetParent(control);
  InvalidateRect(parent ? parent : control, nullptr, FALSE);
}

// Sends synchronously: the parent's handler runs before this returns and may destroy the control,
// so callers notify last. The id goes in the low word and the code in the high word: id 5 with
// code 0x0300 gives 0x03000005.
void Notify(HWND control, UINT code) {
  HWND parent = GetParent(control);
  if (!parent) return;
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code), reinterpret_cast<LPARAM>(control));
}

// The control's state, made at its first message (a fresh one at WM_NCCREATE, in case a handle
// comes back); null once WM_NCDESTROY let it go.
ControlState* Track(HWND hwnd, UINT message, ControlKind kind) {
  auto& states = States();
  if (message == WM_NCDESTROY) {
    states.erase(hwnd);
    return nullptr;
  }
  auto it = states.find(hwnd);
  // The kind is stored only here, so a style changed later does not alter it.
  if (it == states.end() || message == WM_NCCREATE) it = states.insert_or_assign(hwnd, ControlState{kind}).first;
  return &it->second;
}

// An auto check box flips before the parent hears of the click, so the parent's handler already
// reads the new state. A plain check box only notifies; its mark changes through BM_SETCHECK.
void ClickButton(HWND hwnd) {
  if (!IsWindowEnabled(hwnd)) return;
  ControlState* state = StateOf(hwnd);
  if (state && (StyleOf(hwnd) & kButtonTypeMask) == BS_AUTOCHECKBOX) {
    state->checked = state->checked ? FALSE : TRUE;
    RepaintDialogOf(hwnd);
  }
  Notify(hwnd, BN_CLICKED);
}

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // At WM_NCCREATE the style comes from the creation data, later from the window itself.
  const DWORD style = message == WM_NCCREATE && lParam
                          ? static_cast<DWORD>(reinterpret_cast<const CREATESTRUCTA*>(lParam)->style)
                          : StyleOf(hwnd);
  ControlState* state = Track(hwnd, message, ButtonKind(style));
  switch (message) {
    case BM_CLICK:
      ClickButton(hwnd);
      return 0;
    case BM_GETCHECK:
      return state ? state->checked : BST_UNCHECKED;
    case BM_SETCHECK:
      // Push buttons ignore the message; on a check box a value other than BST_CHECKED clears the
      // mark.
      if (state && state->kind == ControlKind::CheckBox) {
        state->checked = wParam == BST_CHECKED ? TRUE : FALSE;
        RepaintDialogOf(hwnd);
      }
      return 0;
    case WM_LBUTTONDOWN:
      if (state) state->pressed = true;
      // The capture brings the release here even when the mouse has left the button by then.
      SetCapture(hwnd);
      return 0;
    case WM_LBUTTONUP: {
      const bool wasPressed = state && state->pressed;
      if (state) state->pressed = false;
      if (GetCapture() == hwnd) ReleaseCapture();
      RECT client{};
      GetClientRect(hwnd, &client);
      const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
      // A click needs the press and the release on the button. The right and bottom edges lie
      // outside: a width of 75 accepts x from 0 to 74. If GetClientRect fails, the rectangle stays
      // empty and nothing is clicked.
      if (wasPressed && x >= client.left && x < client.right && y >= client.top && y < client.bottom) {
        ClickButton(hwnd);
      }
      return 0;
    }
    case WM_CHAR:
      if (wParam == ' ') ClickButton(hwnd);
      return 0;
    case WM_SETTEXT:
    case WM_ENABLE: {
      // The default procedure stores the new text or state first, so that the repaint draws it.
      const LRESULT r = DefWindowProcA(hwnd, message, wParam, lParam);
      RepaintDialogOf(hwnd);
      return r;
    }
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Track(hwnd, message, ControlKind::Static);
  const LRESULT r = DefWindowProcA(hwnd, message, wParam, lParam);
  if (message == WM_SETTEXT) RepaintDialogOf(hwnd);
  return r;
}

std::string TextOf(HWND hwnd) {
  // One byte more than the text, for the terminator; the resize below drops it again.
  std::string text(static_cast<size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
  const int copied = GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()));
  text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
  return text;
}

// Typing: printable characters go at the end (up to the limit), Backspace takes the last one.
void EditChar(HWND hwnd, ControlState& state, char ch) {
  if (StyleOf(hwnd) & ES_READONLY) return;
  std::string text = TextOf(hwnd);
  // Bytes from 0x80 up are negative where char is signed; the cast below makes them count as
  // printable. Other control characters, such as Return and Tab, are ignored.
  if (ch == '\b') {
    if (text.empty()) return;
    text.pop_back();
  } else if (static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F) {
    // The limit holds back typing only: with a limit of 5 the sixth character beeps, while a
    // longer text set by the program stays whole.
    if (static_cast<int>(text.size()) >= state.limit) {
      MessageBeep(MB_OK);
      return;
    }
    text += ch;
  } else {
    return;
  }
  // This comes back to EditProc as WM_SETTEXT, which repaints; the parent is told once the new
  // text is in place.
  SetWindowTextA(hwnd, text.c_str());
  Notify(hwnd, EN_CHANGE);
}

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ControlState* state = Track(hwnd, message, ControlKind::Edit);
  switch (message) {
    case WM_CHAR:
      if (state) EditChar(hwnd, *state, static_cast<char>(wParam));
      return 0;
    case EM_LIMITTEXT:
      if (state) state->limit = wParam == 0 ? kDefaultEditLimit : static_cast<int>(wParam);
      return 0;
    case WM_LBUTTONDOWN:
      SetFocus(hwnd);
      return 0;
    case WM_SETTEXT:
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      const LRESULT r = DefWindowProcA(hwnd, message, wParam, lParam);
      RepaintDialogOf(hwnd);
      return r;
    }
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

// A class of that name that already exists is kept as it is, and proc is then not used.
bool EnsureClass(const char* name, WNDPROC proc) {
  WNDCLASSA existing{};
  if (GetClassInfoA(nullptr, name, &existing) || GetClassInfoA(GetModuleHandleA(nullptr), name, &existing)) {
    return true;
  }
  WNDCLASSA wc{};
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = name;
  return RegisterClassA(&wc) != 0;
}

}  // namespace

bool EnsureControlClasses() {
  // The results are collected first, so that one failure does not keep the other classes from
  // being registered, as a chain of && calls would.
  const bool button = EnsureClass("BUTTON", ButtonProc);
  const bool text = EnsureClass("STATIC", StaticProc);
  const bool edit = EnsureClass("EDIT", EditProc);
  return button && text && edit;
}

// None also stands for a window whose messages do not pass through the procedures above.
ControlKind KindOfControl(HWND hwnd) {
  const ControlState* state = StateOf(hwnd);
  return state ? state->kind : ControlKind::None;
}

BOOL ControlChecked(HWND hwnd) {
  const ControlState* state = StateOf(hwnd);
  return state ? state->checked : FALSE;
}

}  // namespace vt::fw
