/*
 * Shows a warning box unless the current application's "Warnings" subkey holds a nonzero number
 * under the given name, and returns whether it was shown.
 */
#include "vantor/mvwarning.h"

#include "vantor/mvreg.h"
#include "vantor/mvwinapp.h"
#include "vantor/platform.h"

bool DisplayWarning(const char* caption, const char* text, const char* name) {
  if (MvWinApp* app = MvWinApp::Current(); app && name && *name) {
    unsigned long silenced = 0;
    if (MvConstReg(*app, "Warnings").Get(name, silenced) && silenced != 0) return false;
  }
  vt::ShowWarningBox(caption ? caption : "", text ? text : "");
  return true;
}
