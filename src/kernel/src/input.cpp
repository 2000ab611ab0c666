// The input switches (the game's own cursor choice and whether keys and mouse reach it), and the
// door through which buttons join the application's button list.
#include "vantor/game_hooks.h"
#include "vantor/kernel_internal.h"
#include "vantor/kernel_state.h"
#include "vantor/mvmouse.h"

namespace VANTOR {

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
