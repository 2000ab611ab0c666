// The one place where what happened on the desktop becomes messages: mouse messages to the window
// under the cursor (or the capture), key messages to the focus window, activation, the close box,
// minimise and restore, display changes. Input messages are queued, as the real desktop queues
// them; activation and display changes are sent at once.
#include <algorithm>

#include "recorded_run.h"
#include "vantor/platform.h"
#include "window_internal.h"

namespace vt::core {
namespace {

struct Pair {
  int generic, left, right;
};
constexpr Pair kPairs[] = {{VK_SHIFT, VK_LSHIFT, VK_RSHIFT},
                           {VK_CONTROL, VK_LCONTROL, VK_RCONTROL},
                           {VK_MENU, VK_LMENU, VK_RMENU}};

// The key whose state changes: a driver that only knows "Shift" presses the left one.
int PhysicalKey(int vk) {
  for (const Pair& p : kPairs) {
    if (vk == p.generic) return p.left;
  }
  return vk;
}

// What the key messages carry: the generic key for either side.
int MessageKey(int vk) {
  for (const Pair& p : kPairs) {
    if (vk == p.left || vk == p.right) return p.generic;
  }
  return vk;
}

bool IsDown(const KeyTable& t, int vk) { return t[static_cast<std::size_t>(vk)] & 0x80; }

WPARAM MouseFlags() {
  const KeyTable& k = S().asyncKeys;
  WPARAM flags = 0;
  if (IsDown(k, VK_LBUTTON)) flags |= MK_LBUTTON;
  if (IsDown(k, VK_RBUTTON)) flags |= MK_RBUTTON;
  if (IsDown(k, VK_MBUTTON)) flags |= MK_MBUTTON;
  if (IsDown(k, VK_SHIFT)) flags |= MK_SHIFT;
  if (IsDown(k, VK_CONTROL)) flags |= MK_CONTROL;
  return flags;
}

bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

HWND DeepestChild(HWND hwnd, POINT screen) {
  Window* w = Find(hwnd);
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
    Window* c = Find(*it);
    if (c && c->visible && c->enabled && Contains(ScreenWindowRect(*c), screen)) return DeepestChild(*it, screen);
  }
  return hwnd;
}

WPARAM HitTest(const Window& w, POINT screen) {
  RECT r = ScreenWindowRect(w);
  bool caption = screen.y >= r.top + kFrame && screen.y < r.top + kFrame + kCaption && screen.x >= r.left + kFrame &&
                 screen.x < r.right - kFrame;
  return caption ? HTCAPTION : HTBORDER;
}

HWND KeyTarget() {
  State& s = S();
  if (s.focus) return s.focus;
  return s.appActive ? s.active : nullptr;
}

LPARAM KeyBits(bool down, bool wasDown, bool altContext) {
  DWORD bits = 1;  // repeat count
  if (altContext) bits |= static_cast<DWORD>(KF_ALTDOWN_LPARAM);
  if (wasDown || !down) bits |= 1u << 30;
  if (!down) bits |= 1u << 31;
  return static_cast<LPARAM>(bits);
}

// A mouse message for the capture or the window under the cursor. vk is the button that changed.
void DeliverMouse(UINT message, int vk, bool down) {
  State& s = S();
  POINT pt = s.cursor;
  bool nonClient = false;
  HWND target = Find(s.capture) ? s.capture : WindowFromPoint(pt, &nonClient);
  if (target && vk && down) {
    HWND top = TopLevelOf(target);
    if (!s.appActive || s.active != top) ActivateWindow(top);  // a click activates
    if (!Find(target)) target = nullptr;
  }
  if (!target || (nonClient && message != WM_MOUSEMOVE)) {
    if (vk) ApplyKey(s.syncKeys, vk, down);  // nobody hears it, but the key table does
    return;
  }
  if (nonClient) {
    Post(target, WM_NCMOUSEMOVE, HitTest(*Find(target), pt), MAKELPARAM(pt.x, pt.y));
    return;
  }
  POINT c = pt;
  ScreenToClient(target, &c);
  Post(target, message, MouseFlags(), MAKELPARAM(c.x, c.y), vk, down);
}

}  // namespace

void ApplyKey(KeyTable& table, int vk, bool down) {
  auto apply = [&table](int key, bool isDown) {
    BYTE& b = table[static_cast<std::size_t>(key)];
    if (isDown && !(b & 0x80)) b ^= 0x01;  // toggled on each press, not on auto-repeat
    b = static_cast<BYTE>(isDown ? (b | 0x80) : (b & ~0x80));
  };
  if (vk <= 0 || vk > 0xFF) return;
  apply(vk, down);
  for (const Pair& p : kPairs) {
    if (vk == p.left || vk == p.right) apply(p.generic, IsDown(table, p.left) || IsDown(table, p.right));
  }
}

HWND WindowFromPoint(POINT screen, bool* nonClient) {
  *nonClient = false;
  for (HWND top : TopLevelWindows()) {
    Window* w = Find(top);
    if (!w || !w->visible || w->minimized || !Contains(ScreenWindowRect(*w), screen)) continue;
    if (!w->enabled) return nullptr;  // a disabled window (under a modal dialog) swallows the mouse
    if (!Contains(ScreenClientRect(*w), screen)) {
      *nonClient = true;
      return top;
    }
    return DeepestChild(top, screen);
  }
  return nullptr;
}

}  // namespace vt::core

namespace vt::input {

using namespace vt::core;

namespace {

std::uintptr_t Handle(HWND hwnd) { return reinterpret_cast<std::uintptr_t>(hwnd); }

}  // namespace

void MouseMove(int x, int y) {
  const run::Delivery delivery(recording::Kind::Move, 0, x, y);
  S().cursor = POINT{x, y};
  DeliverMouse(WM_MOUSEMOVE, 0, false);
}

void MouseButton(Button button, bool down) {
  const run::Delivery delivery(recording::Kind::Button, 0, static_cast<int>(button), down ? 1 : 0);
  int vk = VK_LBUTTON;
  UINT message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
  if (button == Button::Right) {
    vk = VK_RBUTTON;
    message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
  } else if (button == Button::Middle) {
    vk = VK_MBUTTON;
    message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
  }
  ApplyKey(S().asyncKeys, vk, down);
  DeliverMouse(message, vk, down);
}

// The turn goes where a click would, with the cursor's screen position, as the desktop sends it.
void MouseWheel(int delta) {
  const run::Delivery delivery(recording::Kind::Wheel, 0, delta, 0);
  State& s = S();
  bool nonClient = false;
  HWND target = Find(s.capture) ? s.capture : WindowFromPoint(s.cursor, &nonClient);
  if (!target || nonClient || delta == 0) return;
  const auto turn = static_cast<WORD>(static_cast<SHORT>(delta < -32768 ? -32768 : (delta > 32767 ? 32767 : delta)));
  Post(target, WM_MOUSEWHEEL, MAKEWPARAM(MouseFlags(), turn), MAKELPARAM(s.cursor.x, s.cursor.y));
}

// While Alt is held (and for Alt itself and F10) keys are system keys; Ctrl+Alt is not.
void Key(int virtualKey, bool down) {
  if (virtualKey <= 0 || virtualKey > 0xFF) return;
  const run::Delivery delivery(recording::Kind::Key, 0, virtualKey, down ? 1 : 0);
  State& s = S();
  int physical = PhysicalKey(virtualKey);
  int key = MessageKey(physical);
  bool wasDown = IsDown(s.asyncKeys, physical);
  bool altBefore = IsDown(s.asyncKeys, VK_MENU);
  ApplyKey(s.asyncKeys, physical, down);
  bool alt = IsDown(s.asyncKeys, VK_MENU);
  bool ctrl = IsDown(s.asyncKeys, VK_CONTROL);
  bool sys = key == VK_MENU || key == VK_F10 || (alt && !ctrl);
  UINT message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  LPARAM bits = KeyBits(down, wasDown, sys && (alt || altBefore));
  HWND target = KeyTarget();
  if (target) Post(target, message, static_cast<WPARAM>(key), bits, physical, down);
  else ApplyKey(s.syncKeys, physical, down);
}

// Characters beyond ASCII that a layout or input method produced; Latin-1 ones reach the window.
void Text(std::string_view utf8) {
  const run::Delivery delivery(utf8);
  HWND target = KeyTarget();
  for (std::size_t i = 0; i < utf8.size();) {
    auto c = static_cast<unsigned char>(utf8[i]);
    std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    unsigned code = length == 1 ? c : c & (0x3F >> (length - 1));
    bool valid = i + length <= utf8.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      auto next = static_cast<unsigned char>(utf8[i + k]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    if (valid && code <= 0xFF && target) Post(target, WM_CHAR, code, 1);
    i += valid ? length : 1;
  }
}

void Activate(HWND hwnd, bool active) {
  const run::Delivery delivery(recording::Kind::Activate, Handle(hwnd), active ? 1 : 0);
  State& s = S();
  if (active) {
    if (Find(hwnd)) ActivateWindow(hwnd);
  } else if (s.appActive && (!Find(hwnd) || TopLevelOf(hwnd) == s.active)) {
    DeactivateApp();
  }
}

void CloseRequested(HWND hwnd) {
  const run::Delivery delivery(recording::Kind::Close, Handle(hwnd));
  if (Find(hwnd)) Post(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void Minimize(HWND hwnd) {
  const run::Delivery delivery(recording::Kind::Minimize, Handle(hwnd));
  if (Find(hwnd)) Post(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

void Restore(HWND hwnd) {
  const run::Delivery delivery(recording::Kind::Restore, Handle(hwnd));
  if (Find(hwnd)) Post(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
}

void WindowMovedByUser(HWND hwnd, int x, int y) {
  const run::Delivery delivery(recording::Kind::Moved, Handle(hwnd), x, y);
  Window* w = Find(hwnd);
  if (!w || !IsTopLevel(*w) || w->minimized) return;
  w->rect = RECT{x, y, x + (w->rect.right - w->rect.left), y + (w->rect.bottom - w->rect.top)};
  if (!w->maximized) w->restoreRect = w->rect;
  Mirror(hwnd);
  RECT c = ScreenClientRect(*w);
  Send(hwnd, WM_MOVE, 0, MAKELPARAM(c.left, c.top));
}

void DisplayChanged() {
  const run::Delivery delivery(recording::Kind::Display);
  DisplayMode mode = CurrentDriver().CurrentMode();
  SendToTopLevels(WM_DISPLAYCHANGE, static_cast<WPARAM>(mode.bitsPerPixel), MAKELPARAM(mode.width, mode.height));
}

}  // namespace vt::input
