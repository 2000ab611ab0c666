// Showing, minimising, maximising, moving and enabling windows; painting requests; activation,
// focus and capture.
#include <algorithm>

#include "vantor/platform.h"
#include "window_internal.h"

namespace vt::core {
namespace {

// Subtracts two screen positions: a child's client area at (110, 75) inside a parent's at (100,
// 50) gives (10, 25). A top-level window has no parent to find, so its origin stays in screen
// coordinates.
POINT ClientOriginInParent(const Window& w) {
  RECT c = ScreenClientRect(w);
  POINT origin{c.left, c.top};
  if (Window* p = Find(w.parent)) {
    RECT pc = ScreenClientRect(*p);
    origin.x -= pc.left;
    origin.y -= pc.top;
  }
  return origin;
}

void SendSizeAndMove(HWND hwnd, WPARAM kind) {
  Window* w = Find(hwnd);
  if (!w) return;
  // Size and origin are both taken before the first send, since the WM_SIZE handler may move or
  // destroy the window and w can't be used after it.
  RECT c = ScreenClientRect(*w);
  POINT origin = ClientOriginInParent(*w);
  Send(hwnd, WM_SIZE, kind, MAKELPARAM(c.right - c.left, c.bottom - c.top));
  if (Find(hwnd)) Send(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
}

// Makes the window visible (WM_SHOWWINDOW first); false when the window went away meanwhile.
bool MakeVisible(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return false;
  if (!w->visible) {
    Send(hwnd, WM_SHOWWINDOW, TRUE, 0);
    // The WM_SHOWWINDOW handler runs while the window still counts as hidden and may destroy it,
    // hence the second lookup.
    if (!(w = Find(hwnd))) return false;
    w->visible = true;
    Invalidate(*w, nullptr, true);
  }
  // Also runs for a window that was visible already: Minimize, Maximize and Restore change the
  // state first and rely on this call to pass it to the driver.
  Mirror(hwnd);
  return true;
}

// Focus or activation inside a window that can no longer hold them moves elsewhere.
void LeaveHolds(HWND hwnd) {
  State& s = S();
  // Activation goes first because it usually takes the focus along. The focus test below then
  // catches what is left, such as a hidden child that held the focus in a window that stays
  // active.
  if (s.appActive && s.active == hwnd) ActivateOtherThan(hwnd);
  if (s.focus && IsDescendant(hwnd, s.focus)) FocusWindow(nullptr);
}

WPARAM SizeKind(const Window& w) {
  if (w.minimized) return SIZE_MINIMIZED;
  return w.maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
}

void Hide(HWND hwnd) {
  Send(hwnd, WM_SHOWWINDOW, FALSE, 0);
  Window* w = Find(hwnd);
  if (!w) return;
  w->visible = false;
  Mirror(hwnd);
  LeaveHolds(hwnd);
}

// Like Maximize and Restore, uses the lookup unchecked, so the caller must have verified the
// handle, as ShowWindow does.
void Minimize(HWND hwnd) {
  Window* w = Find(hwnd);
  if (w->minimized) {
    MakeVisible(hwnd);
    return;
  }
  // A maximised window already has its normal rectangle in restoreRect; saving the current one
  // would overwrite it with the full-screen size.
  if (!w->maximized) w->restoreRect = w->rect;
  w->restoreMaximized = w->maximized;
  w->maximized = false;
  w->minimized = true;  // already iconic when the deactivation is heard, as on the real desktop
  if (!MakeVisible(hwnd)) return;
  LeaveHolds(hwnd);
  SendSizeAndMove(hwnd, SIZE_MINIMIZED);
}

// A child's rectangle is relative to its parent's client area, so filling it starts at (0, 0)
// wherever the parent stands.
RECT MaximizedRect(const Window& w) {
  if (Window* p = Find(w.parent)) {
    RECT pc = ScreenClientRect(*p);
    return RECT{0, 0, pc.right - pc.left, pc.bottom - pc.top};
  }
  return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

void Maximize(HWND hwnd, bool activate) {
  Window* w = Find(hwnd);
  bool changed = !w->maximized || w->minimized;
  if (changed) {
    if (!w->minimized && !w->maximized) w->restoreRect = w->rect;
    w->minimized = false;
    w->maximized = true;
    w->restoreMaximized = false;
    w->rect = MaximizedRect(*w);
    Invalidate(*w, nullptr, true);
  }
  if (!MakeVisible(hwnd)) return;
  if (changed) SendSizeAndMove(hwnd, SIZE_MAXIMIZED);
  if (activate && Find(hwnd) && IsTopLevel(*Find(hwnd))) ActivateWindow(hwnd);
}

// Goes back one step at a time. A window minimised while maximised returns to maximised, its rect
// untouched by Minimize; a second call then brings back restoreRect. A window already in its
// normal state is only shown and, if asked, activated.
void Restore(HWND hwnd, bool activate) {
  Window* w = Find(hwnd);
  bool changed = w->minimized || w->maximized;
  if (w->minimized) {
    w->minimized = false;
    w->maximized = w->restoreMaximized;
    if (!w->maximized) w->rect = w->restoreRect;
  } else if (w->maximized) {
    w->maximized = false;
    w->rect = w->restoreRect;
  }
  if (changed) Invalidate(*w, nullptr, true);
  if (!MakeVisible(hwnd)) return;
  if (changed) SendSizeAndMove(hwnd, SizeKind(*Find(hwnd)));
  if (activate && Find(hwnd) && IsTopLevel(*Find(hwnd))) ActivateWindow(hwnd);
}

// Front of the z-order, behind topmost windows unless it is one itself.
void BringToFront(HWND hwnd) {
  State& s = S();
  // Removed before it is inserted, so a handle is never listed twice. With topmost T1 and T2 ahead
  // of A and B, raising B gives T1, T2, B, A, while raising T2 gives T2, T1, A, B.
  std::erase(s.zorder, hwnd);
  Window* w = Find(hwnd);
  auto at = s.zorder.begin();
  if (!(w->exStyle & WS_EX_TOPMOST)) {
    while (at != s.zorder.end()) {
      Window* other = Find(*at);
      if (!other || !(other->exStyle & WS_EX_TOPMOST)) break;
      ++at;
    }
  }
  s.zorder.insert(at, hwnd);
}

}  // namespace

void Invalidate(Window& w, const RECT* rect, bool erase) {
  RECT c = ScreenClientRect(w);
  RECT all{0, 0, c.right - c.left, c.bottom - c.top};
  RECT r = rect ? RECT{std::max(rect->left, all.left), std::max(rect->top, all.top), std::min(rect->right, all.right),
                       std::min(rect->bottom, all.bottom)}
                : all;
  // A given rectangle that lies outside the client area asks for nothing. A null one marks the
  // window even when its client area is empty.
  if (rect && (r.left >= r.right || r.top >= r.bottom)) return;
  if (w.needsPaint) {
    // Requests merge into one bounding box: (0, 0, 10, 10) and (20, 20, 30, 30) become (0, 0, 30,
    // 30).
    r = RECT{std::min(r.left, w.updateRect.left), std::min(r.top, w.updateRect.top),
             std::max(r.right, w.updateRect.right), std::max(r.bottom, w.updateRect.bottom)};
  }
  w.updateRect = r;
  w.needsPaint = true;
  w.erase = w.erase || erase;
  ++S().serial;
}

void SendToTopLevels(UINT message, WPARAM wParam, LPARAM lParam) {
  // Walks a snapshot, so handlers may reorder or destroy windows during the loop; each handle is
  // checked just before its send.
  for (HWND hwnd : TopLevelWindows()) {
    if (Find(hwnd)) Send(hwnd, message, wParam, lParam);
  }
}

void ActivateWindow(HWND hwnd) {
  HWND top = TopLevelOf(hwnd);
  if (!top) return;
  State& s = S();
  BringToFront(top);
  Mirror(top);
  if (s.appActive && s.active == top) {
    if (!s.focus || !IsDescendant(top, s.focus)) FocusWindow(top);
    return;
  }
  HWND old = s.appActive ? s.active : nullptr;
  bool wasActive = s.appActive;
  // The new state is in place before any message goes out, so handlers that ask for the active
  // window get the new one, and a nested activation can be recognised below.
  s.appActive = true;
  s.active = top;
  if (old && Find(old)) Send(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(top));
  if (!wasActive) SendToTopLevels(WM_ACTIVATEAPP, TRUE, 0);
  if (s.active != top || !Find(top)) return;  // a handler moved the activation on
  Send(top, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, IsIconic(top) ? 1 : 0), reinterpret_cast<LPARAM>(old));
  // A WM_ACTIVATE handler may have focused a child already; that choice is kept.
  if (s.active == top && Find(top) && (!s.focus || !IsDescendant(top, s.focus))) FocusWindow(top);
}

void DeactivateApp() {
  State& s = S();
  if (!s.appActive) return;
  HWND old = s.active;
  HWND focus = s.focus;
  // The state changes first: a handler that minimises or hides a window must not deactivate again.
  s.appActive = false;
  s.active = nullptr;
  s.focus = nullptr;
  s.capture = nullptr;
  if (Find(old)) Send(old, WM_ACTIVATE, WA_INACTIVE, 0);
  SendToTopLevels(WM_ACTIVATEAPP, FALSE, 0);
  // The focus was cleared directly rather than through FocusWindow, so its loss is announced here
  // from the saved handle.
  if (Find(focus)) Send(focus, WM_KILLFOCUS, 0, 0);
}

void ActivateOtherThan(HWND leaving) {
  // Takes the frontmost window that can be used; if none qualifies, the application gives up the
  // activation.
  for (HWND hwnd : TopLevelWindows()) {
    Window* w = Find(hwnd);
    if (hwnd != leaving && w && w->visible && !w->minimized && w->enabled && !w->destroying) {
      ActivateWindow(hwnd);
      return;
    }
  }
  DeactivateApp();
}

void FocusWindow(HWND hwnd) {
  State& s = S();
  HWND old = s.focus;
  if (old == hwnd) return;
  // Set before the sends: if the WM_KILLFOCUS handler moves the focus again, the test below
  // withholds a WM_SETFOCUS that would be out of date.
  s.focus = hwnd;
  if (Find(old)) Send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  if (hwnd && s.focus == hwnd && Find(hwnd)) Send(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
}

}  // namespace vt::core

using namespace vt::core;

BOOL ShowWindow(HWND hwnd, int cmd) {
  Window* w = FindOrFail(hwnd);
  if (!w) return FALSE;
  // Both values are read now because the window may be destroyed by a handler during the switch.
  // The result is the earlier visibility, not success.
  BOOL was = w->visible;
  bool topLevel = IsTopLevel(*w);
  switch (cmd) {
    case SW_HIDE:
      if (was) Hide(hwnd);
      break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
      Minimize(hwnd);
      break;
    case SW_SHOWMAXIMIZED:
      Maximize(hwnd, true);
      break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
      Restore(hwnd, true);
      break;
    case SW_SHOWNOACTIVATE:
      Restore(hwnd, false);
      break;
    case SW_SHOW:
      if (MakeVisible(hwnd) && topLevel) ActivateWindow(hwnd);
      break;
    case SW_SHOWNA:
      MakeVisible(hwnd);
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      break;
  }
  return was;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  Window* w = FindOrFail(hwnd);
  if (!w) return FALSE;
  // Negative sizes become zero: x 10 with width -5 gives left and right both 10.
  w->rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
  if (!w->minimized && !w->maximized) w->restoreRect = w->rect;
  if (repaint) Invalidate(*w, nullptr, true);
  Mirror(hwnd);
  SendSizeAndMove(hwnd, SizeKind(*w));
  return TRUE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = FindOrFail(hwnd);
  if (!w) return FALSE;
  BOOL wasDisabled = !w->enabled;
  if (w->enabled == static_cast<bool>(enable)) return wasDisabled;
  w->enabled = enable;
  // Only the focus is taken away; a disabled window that was active remains so.
  if (!enable && S().focus && IsDescendant(hwnd, S().focus)) FocusWindow(nullptr);
  Mirror(hwnd);
  if (Find(hwnd)) Send(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled;
}

BOOL SetForegroundWindow(HWND hwnd) {
  if (!FindOrFail(hwnd)) return FALSE;
  ActivateWindow(hwnd);
  return TRUE;
}

HWND GetForegroundWindow() { return S().appActive ? S().active : nullptr; }
HWND GetActiveWindow() { return S().appActive ? S().active : nullptr; }

HWND SetFocus(HWND hwnd) {
  State& s = S();
  HWND old = s.focus;
  if (!hwnd) {
    FocusWindow(nullptr);
    return old;
  }
  if (!FindOrFail(hwnd)) return nullptr;
  HWND top = TopLevelOf(hwnd);
  // Activation may first focus the top-level window itself; the next step then moves the focus on
  // to the requested one, if it survived the handlers.
  if (!s.appActive || s.active != top) ActivateWindow(top);
  if (Find(hwnd)) FocusWindow(hwnd);
  return old;
}

HWND GetFocus() { return S().focus; }

HWND SetCapture(HWND hwnd) {
  State& s = S();
  HWND old = s.capture;
  // An invalid handle leaves the present capture in place.
  if (FindOrFail(hwnd)) s.capture = hwnd;
  return old;
}

BOOL ReleaseCapture() {
  S().capture = nullptr;
  return TRUE;
}

HWND GetCapture() { return S().capture; }

// ---------------------------------------------------------------------------------------------
// Painting
// ---------------------------------------------------------------------------------------------

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (!hwnd) {  // the whole desktop: every top-level window of ours
    for (HWND top : TopLevelWindows()) {
      if (Window* w = Find(top)) Invalidate(*w, nullptr, erase);
    }
    return TRUE;
  }
  Window* w = FindOrFail(hwnd);
  if (!w) return FALSE;
  Invalidate(*w, rect, erase);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  if (!hwnd) return TRUE;
  Window* w = FindOrFail(hwnd);
  if (!w) return FALSE;
  const RECT& u = w->updateRect;
  // The request is a single box and can't shrink: with (0, 0, 100, 100) pending, validating (0, 0,
  // 50, 100) leaves all of it pending.
  bool covers = !rect || (rect->left <= u.left && rect->top <= u.top && rect->right >= u.right && rect->bottom >= u.bottom);
  if (covers && w->needsPaint) {
    w->needsPaint = false;
    w->erase = false;
    w->updateRect = RECT{0, 0, 0, 0};
    ++S().serial;
  }
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
  Window* w = FindOrFail(hwnd);
  if (!w) return FALSE;
  if (rect) *rect = w->needsPaint ? w->updateRect : RECT{0, 0, 0, 0};
  return w->needsPaint;
}

BOOL UpdateWindow(HWND hwnd) {
  Window* w = FindOrFail(hwnd);
  if (!w) return FALSE;
  // Sent straight to the window procedure, not queued. A hidden or minimised window keeps its
  // request for later.
  if (w->needsPaint && ReallyVisible(*w) && !w->minimized) Send(hwnd, WM_PAINT, 0, 0);
  return TRUE;
}
