#include "vantor/mvmouse.h"

#include "vantor/win32.h"

namespace {

// Guards the cursor loops against a counter that does not move.
constexpr int kMaxCursorSteps = 1 << 16;

}  // namespace

void ShowMouse(bool show) {
  // One step tells where the counter stood; undo it when the cursor was already as wanted.
  if (show) {
    int counter = ShowCursor(TRUE);
    if (counter > 0) {
      ShowCursor(FALSE);
      return;
    }
    for (int i = 0; counter < 0 && i < kMaxCursorSteps; ++i) counter = ShowCursor(TRUE);
  } else {
    int counter = ShowCursor(FALSE);
    if (counter < -1) {
      ShowCursor(TRUE);
      return;
    }
    for (int i = 0; counter >= 0 && i < kMaxCursorSteps; ++i) counter = ShowCursor(FALSE);
  }
}
