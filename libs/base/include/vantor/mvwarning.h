// Warning boxes the user can silence by name.
#pragma once

// A warning box with an OK button (vt::ShowWarningBox). name identifies the warning: a nonzero
// REG_DWORD <name> under the "Warnings" subkey of the running application's key silences it.
// True when the box was shown.
bool DisplayWarning(const char* caption, const char* text, const char* name);
