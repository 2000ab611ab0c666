// Controls of the registry's hive files. HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE are each one
// text file in the hive folder: VANTOR_REGISTRY_DIR, else $XDG_CONFIG_HOME/vantor, else
// ~/.config/vantor. The folder is looked up again on every call, so a change of the variable
// takes effect at once. A hive is read when first used and again whenever its file changed, so
// that programs sharing the folder see each other's settings.
#pragma once

#include <string>

#include "vantor/win32.h"

namespace vt::registry {

// The folder the hives are kept in now.
std::string HiveFolder();
// The file of a hive (HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE); empty for any other key.
std::string HiveFile(HKEY hive);
// Drops what was read, so that every hive is read from its file again at its next use.
void ForgetCache();
// Closes every open key and forgets what was read: a fresh start, as for a new process.
void Reset();

}  // namespace vt::registry
