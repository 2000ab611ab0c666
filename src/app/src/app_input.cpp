// The application's input: mouse messages become hooks, clicks, drags and button presses; keys
// and button presses can be posted to the main window; keys can be asked for.
#include <cstdlib>

#include "vantor/button.h"
#include "vantor/kernel_state.h"
#include "vantor/trace.h"
#include "vantor/vantor_app.h"

namespace {

// The mouse as the application last saw it. A press point of (-1, -1) is none.
struct MouseState {
  bool clickTimerStarted = false;  // the click timer starts at the first mouse message
  DWORD clickTimer = 0;            // tick count of the last reported click (of either button)
  bool leftWasDown = false;
  bool rightWasDown = false;
  POINT leftPressPoint{-1, -1};
  POINT rightPressPoint{-1, -1};
};

MouseState& Mouse() { return VANTOR::RoomState<MouseState>(); }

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
bool TakeClick(MouseState& m) {
  const DWORD now = GetTickCount();
  if (now - m.clickTimer < kClickGap) return false;
  m.clickTimer = now;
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

}  // namespace

void MvVantorApp::HandleMouse(int x, int y, bool left, bool right) {
  MouseState& m = Mouse();
  if (!m.clickTimerStarted) {
    m.clickTimer = GetTickCount();
    m.clickTimerStarted = true;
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
  MouseState& m = Mouse();
  m.leftPressPoint = kNoPoint;
  if (!m.leftWasDown) {
    UpdateHighlights(buttons_);
  } else if (heldButton_) {
    // Held no longer before the game hears of the press, which may remove or delete it.
    MvButton* button = heldButton_;
    heldButton_ = nullptr;
    FinishPress(*this, *button);
  } else if (TakeClick(m)) {
    OnLeftClick(CPoint(x, y));
  }
  m.leftWasDown = false;
}

void MvVantorApp::LeftButtonDown(int x, int y) {
  MouseState& m = Mouse();
  if (!m.leftWasDown) {
    heldButton_ = ButtonUnderCursor(buttons_);
    if (heldButton_) {
      heldButton_->Press();
      heldButton_->UpdateHighlight(true);
    }
  } else if (!heldButton_ && IsSet(m.leftPressPoint) && MovedBeyond(m.leftPressPoint, x, y, kLeftDragSlack)) {
    OnLeftDrag(CPoint(m.leftPressPoint));
  }
  if (!IsSet(m.leftPressPoint)) m.leftPressPoint = POINT{x, y};
  m.leftWasDown = true;
}

void MvVantorApp::RightButtonUp(int x, int y) {
  MouseState& m = Mouse();
  m.rightPressPoint = kNoPoint;
  const bool wasDown = m.rightWasDown;
  m.rightWasDown = false;
  if (wasDown && TakeClick(m)) OnRightClick(CPoint(x, y));
}

void MvVantorApp::RightButtonDown(int x, int y) {
  MouseState& m = Mouse();
  if (m.rightWasDown && IsSet(m.rightPressPoint) && MovedBeyond(m.rightPressPoint, x, y, kRightDragSlack)) {
    OnRightDrag(CPoint(m.rightPressPoint));
  }
  if (!IsSet(m.rightPressPoint)) m.rightPressPoint = POINT{x, y};
  m.rightWasDown = true;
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
  const UINT message = VANTOR::IsVirtualKey(key) ? WM_KEYDOWN : WM_CHAR;
  PostMessageA(hwnd, message, static_cast<WPARAM>(VANTOR::KeyCode(key)), 0);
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
  return (static_cast<unsigned short>(GetKeyState(static_cast<int>(VANTOR::KeyCode(key)))) & 0x8000u) != 0;
}

void MvVantorApp::IgnoreFocus(bool ignore) { ignoreFocus_ = ignore; }

void MvVantorApp::OnWMUser(unsigned int message, unsigned int wParam, long lParam) {
  (void)wParam;
  if (buttonMessage_ && message == buttonMessage_) OnButton(reinterpret_cast<const MvButton*>(lParam));
}
