// A button joins and leaves the application's button list through the kernel.
#include "vantor/button.h"

#include "vantor/kernel_internal.h"

void MvButton::RegisterButton(const char* name) {
  buttonName = name ? name : "";
  VANTOR::RegisterButton(this, true);
}

void MvButton::UnregisterButton() { VANTOR::RegisterButton(this, false); }
