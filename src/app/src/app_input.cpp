// The application's input: mouse messages become hooks, clicks, drags and button presses; keys
// and button presses can be posted to the main window; keys can be asked for.
#include <cstdlib>

#include "vantor/button.h"
#include "vantor/kernel.h"
#include "vantor/kernel_state.h"
#include "vantor/vantor_app.h"

namespace {

// Two clicks closer than this (of either button) count as one.
constexpr DWORD kClickGap = 100;
// How far the mouse may wander with a button held before it is a drag.
constexpr int kLeftDragSlack = 2;
constexpr int kRightDragSlack = 5;
constexpr POINT kNoPoint{-1, -1};

bool IsSet(const POINT& point) { return point.x != kNoPoint.x || point.y != kNoPoint.y; }

bool MovedBeyond(const POINT& from, int x, int y, int slack) {
  return std::abs(x - from.x) > slack || std::abs(y - from.y) > slack;
}

// A click may be reported once the gap has passed since the last reported one; reporting
// restarts the timer.
bool TakeClick(VANTOR::KernelState& k) {
  const DWORD now = GetTickCount();
  if (now - k.clickTimer < kClickGap) return false;
  k.clickTimer = now;
  return true;
}

// The mouse is up and no button is held: every enabled button follows the cursor.
void UpdateHighlights(const LIST<MvButton*>& buttons) {
  for (POSITION pos = buttons.GetHeadPosition(); pos;) {
    MvButton* button = buttons.GetNext(pos);
    if (button->IsEnabled()) button->UpdateHighlight(button->IntersectsCursor(true));
  }
}

// The first enabled button under the cursor, in registration order, or null.
MvButton* ButtonUnderCursor(const LIST<MvButton*>& buttons) {
  for (POSITION pos = buttons.GetHeadPosition(); pos;) {
    MvButton* button = buttons.GetNext(pos);
    if (button->IsEnabled() && button->IntersectsCursor(true)) return button;
  }
  return nullptr;
}

// The left button went up after a press on this button: a click that counts there is a press.
void FinishPress(MvVantorApp& app, MvButton& button) {
  button.Release();
  if (!button.IsEnabled()) return;
  const bool over = button.IntersectsCursor(true);
  if (over && button.Click()) {
    VANTOR::DebugTrace("BUTTON PRESS: %s\n", static_cast<const char*>(button.ButtonName()));
    button.UpdateHighlight(true);
    app.OnButton(&button);
    return;
  }
  button.UpdateHighlight(over);
}

// The virtual-key code of a key of the shared coding, or the character code itself.
int KeyCode(unsigned int key) { return static_cast<int>(key >= 0x10000 ? key >> 16 : key); }

}  // namespace

void MvVantorApp::HandleMouse(int x, int y, bool left, bool right) {
  VANTOR::KernelState& k = VANTOR::Kernel();
  if (!k.clickTimerStarted) {
    k.clickTimer = GetTickCount();
    k.clickTimerStarted = true;
  }
  OnMouse(x, y, left, right);
  if (heldButton_) heldButton_->UpdateHighlight(heldButton_->IntersectsCursor(true));
  if (left) {
    LeftButtonDown(x, y);
  } else {
    LeftButtonUp(x, y);
  }
  if (right) {
    RightButtonDown(x, y);
  } else {
    RightButtonUp(x, y);
  }
}

void MvVantorApp::LeftButtonUp(int x, int y) {
  VANTOR::KernelState& k = VANTOR::Kernel();
  k.leftPressPoint = kNoPoint;
  if (!k.leftWasDown) {
    UpdateHighlights(buttons_);
  } else if (heldButton_) {
    // Held no longer before the game hears of the press, which may remove or delete it.
    MvButton* button = heldButton_;
    heldButton_ = nullptr;
    FinishPress(*this, *button);
  } else if (TakeClick(k)) {
    OnLeftClick(CPoint(x, y));
  }
  k.leftWasDown = false;
}

void MvVantorApp::LeftButtonDown(int x, int y) {
  VANTOR::KernelState& k = VANTOR::Kernel();
  if (!k.leftWasDown) {
    heldButton_ = ButtonUnderCursor(buttons_);
    if (heldButton_) {
      heldButton_->Press();
      heldButton_->UpdateHighlight(true);
    }
  } else if (!heldButton_ && IsSet(k.leftPressPoint) && MovedBeyond(k.leftPressPoint, x, y, kLeftDragSlack)) {
    OnLeftDrag(CPoint(k.leftPressPoint));
  }
  if (!IsSet(k.leftPressPoint)) k.leftPressPoint = POINT{x, y};
  k.leftWasDown = true;
}

void MvVantorApp::RightButtonUp(int x, int y) {
  VANTOR::KernelState& k = VANTOR::Kernel();
  k.rightPressPoint = kNoPoint;
  const bool wasDown = k.rightWasDown;
  k.rightWasDown = false;
  if (wasDown && TakeClick(k)) OnRightClick(CPoint(x, y));
}

void MvVantorApp::RightButtonDown(int x, int y) {
  VANTOR::KernelState& k = VANTOR::Kernel();
  if (k.rightWasDown && IsSet(k.rightPressPoint) && MovedBeyond(k.rightPressPoint, x, y, kRightDragSlack)) {
    OnRightDrag(CPoint(k.rightPressPoint));
  }
  if (!IsSet(k.rightPressPoint)) k.rightPressPoint = POINT{x, y};
  k.rightWasDown = true;
}

void MvVantorApp::AddButton(MvButton* button) {
  if (!button) return;
  buttons_.AddTail(button);
  button->UpdateHighlight(heldButton_ ? false : button->IntersectsCursor(true));
}

void MvVantorApp::RemoveButton(MvButton* button) {
  if (POSITION pos = buttons_.Find(button)) buttons_.RemoveAt(pos);
  if (button && button == heldButton_) {
    heldButton_ = nullptr;
    button->Release();
  }
}

void MvVantorApp::PostKey(unsigned int key) {
  HWND hwnd = VANTOR::GetHwnd();
  if (!hwnd) return;
  const UINT message = key >= 0x10000 ? WM_KEYDOWN : WM_CHAR;
  PostMessageA(hwnd, message, static_cast<WPARAM>(KeyCode(key)), 0);
}

void MvVantorApp::PostButton(const MvButton* button) {
  HWND hwnd = VANTOR::GetHwnd();
  if (!hwnd || !buttonMessage_) return;
  PostMessageA(hwnd, buttonMessage_, 0, reinterpret_cast<LPARAM>(button));
}

bool MvVantorApp::IsKeyDown(unsigned int key) const {
  if (!ignoreFocus_) {
    HWND hwnd = VANTOR::GetHwnd();
    if (!hwnd || GetFocus() != hwnd) return false;
  }
  return (static_cast<unsigned short>(GetKeyState(KeyCode(key))) & 0x8000u) != 0;
}

void MvVantorApp::IgnoreFocus(bool ignore) { ignoreFocus_ = ignore; }

void MvVantorApp::OnWMUser(unsigned int message, unsigned int wParam, long lParam) {
  (void)wParam;
  if (buttonMessage_ && message == buttonMessage_) OnButton(reinterpret_cast<const MvButton*>(lParam));
}
