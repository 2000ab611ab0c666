// Input: the cursor over the game picture, the input switches (the game's own cursor choice and
// whether keys and mouse reach it), flushing waiting input, and the door through which buttons
// join the application's button list.
#include "vantor/game_hooks.h"
#include "vantor/kernel_internal.h"
#include "vantor/kernel_state.h"
#include "vantor/mvmouse.h"

namespace VANTOR {

bool GetCursorPos(POINT* point) {
  POINT at{};
  if (!point || !::GetCursorPos(&at) || !ScreenToClient(GetHwnd(), &at)) return false;
  if (at.x < 0 || at.y < 0 || at.x >= ScrXRes() || at.y >= ScrYRes()) return false;
  *point = at;
  return true;
}

void SetCursorPos(const POINT& point) {
  POINT at = point;
  ClientToScreen(GetHwnd(), &at);
  ::SetCursorPos(at.x, at.y);
}

// The mouse messages WM_MOUSEMOVE..WM_MBUTTONDBLCLK, then the keyboard ones WM_KEYDOWN..
// WM_SYSDEADCHAR (WM_CHAR made of an earlier key included), of every window.
void FlushInputQueue() {
  constexpr UINT kMouseFirst = 0x200, kMouseLast = 0x209, kKeyFirst = 0x100, kKeyLast = 0x108;
  MSG msg{};
  while (PeekMessageA(&msg, nullptr, kMouseFirst, kMouseLast, PM_REMOVE)) {
  }
  while (PeekMessageA(&msg, nullptr, kKeyFirst, kKeyLast, PM_REMOVE)) {
  }
}

void TurnCursor(bool on) {
  Kernel().cursorOff = !on;
  ShowMouse(on);
}

void IgnoreUserInput(bool on) { Kernel().ignoreInput = on; }

// A button made before the application object (or after it is gone) registers harmlessly.
void RegisterButton(MvButton* button, bool add) {
  GameHooks* game = Kernel().pGame;
  if (!game) return;
  if (add) {
    game->AddButton(button);
  } else {
    game->RemoveButton(button);
  }
}

}  // namespace VANTOR
