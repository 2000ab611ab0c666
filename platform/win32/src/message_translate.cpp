// TranslateMessage: key presses become characters, as a US keyboard layout gives them.
#include "window_internal.h"

using namespace vt::core;

namespace {

struct Punctuation {
  int vk;
  char plain;
  char shifted;
};
constexpr Punctuation kPunctuation[] = {
    {VK_OEM_1, ';', ':'},      {VK_OEM_PLUS, '=', '+'}, {VK_OEM_COMMA, ',', '<'}, {VK_OEM_MINUS, '-', '_'},
    {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},    {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},
    {VK_OEM_5, '\\', '|'},     {VK_OEM_6, ']', '}'},    {VK_OEM_7, '\'', '"'},
};
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

bool Down(int vk) { return GetKeyState(vk) & 0x8000; }

// Ctrl with a letter gives the control codes 1..26; with a few other keys their classic codes.
int ControlCharacter(int vk) {
  if (vk >= 'A' && vk <= 'Z') return vk - 'A' + 1;
  switch (vk) {
    case VK_OEM_4: return 27;
    case VK_OEM_5: return 28;
    case VK_OEM_6: return 29;
    case VK_RETURN: return 10;
    case VK_BACK: return 127;
    case VK_SPACE: return ' ';
    case VK_ESCAPE: return 27;
    default: return 0;
  }
}

// The character of a key for the current Shift, Caps Lock and Ctrl state; 0 for none.
int CharacterOf(int vk, bool withAlt) {
  bool shift = Down(VK_SHIFT);
  bool ctrl = Down(VK_CONTROL);
  if (ctrl && withAlt) return 0;  // no AltGr characters on this layout
  if (ctrl) return ControlCharacter(vk);
  if (vk >= 'A' && vk <= 'Z') {
    bool upper = shift != static_cast<bool>(GetKeyState(VK_CAPITAL) & 1);
    return upper ? vk : vk - 'A' + 'a';
  }
  if (vk >= '0' && vk <= '9') return shift ? kShiftedDigits[vk - '0'] : vk;
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return '0' + (vk - VK_NUMPAD0);
  for (const Punctuation& p : kPunctuation) {
    if (p.vk == vk) return shift ? p.shifted : p.plain;
  }
  switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_BACK: return '\b';
    case VK_TAB: return '\t';
    case VK_ESCAPE: return 27;
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    default: return 0;
  }
}

}  // namespace

// The character is queued in front, so it arrives before any key pressed after this one.
BOOL TranslateMessage(const MSG* msg) {
  if (!msg) return FALSE;
  switch (msg->message) {
    case WM_KEYUP:
    case WM_SYSKEYUP:
      return TRUE;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      break;
    default:
      return FALSE;
  }
  if (!Find(msg->hwnd)) return FALSE;
  bool sys = msg->message == WM_SYSKEYDOWN;
  int vk = static_cast<int>(msg->wParam);
  if (vk <= 0 || vk > 0xFF) return TRUE;
  if (int ch = CharacterOf(vk, Down(VK_MENU))) {
    Post(msg->hwnd, sys ? WM_SYSCHAR : WM_CHAR, static_cast<WPARAM>(ch), msg->lParam, 0, false, true);
  }
  return TRUE;
}
