// The input switches: the game's own cursor choice and whether keys and mouse reach it.
#include "vantor/kernel.h"
#include "vantor/kernel_state.h"
#include "vantor/mvutil.h"

namespace VANTOR {

void TurnCursor(bool on) {
  Kernel().cursorOff = !on;
  ShowMouse(on);
}

void IgnoreUserInput(bool on) { Kernel().ignoreInput = on; }

}  // namespace VANTOR
