// A button joins and leaves the application's button list through the kernel, so that a button
// made before the application object (or after it is gone) registers harmlessly.
#include "vantor/button.h"

#include "vantor/kernel.h"
#include "vantor/kernel_state.h"
#include "vantor/vantor_app.h"

void MvButton::RegisterButton(const char* name) {
  buttonName = name ? name : "";
  VANTOR::RegisterButton(this, true);
}

void MvButton::UnregisterButton() { VANTOR::RegisterButton(this, false); }

namespace VANTOR {

void RegisterButton(MvButton* button, bool add) {
  MvVantorApp* game = Kernel().pGame;
  if (!game) return;
  if (add) {
    game->AddButton(button);
  } else {
    game->RemoveButton(button);
  }
}

}  // namespace VANTOR
