// Module state: which module's resources the framework looks in. Every module that brings its own
// resources (the executable, the kernel library) has one state; resource lookups such as dialog
// templates use the current one. Switch it for the length of a call with VT_MANAGE_MODULE_STATE.
#pragma once

#include "vantor/win32.h"

namespace vt::fw {

struct ModuleState {
  // The module whose resources are searched; null means the executable (GetModuleHandleA(nullptr)).
  HINSTANCE resourceHandle = nullptr;
  const char* name = "";  // for diagnostics only

  HINSTANCE ResourceHandle() const;
};

// The executable's state; current until something switches.
ModuleState& ExecutableModuleState();
ModuleState& CurrentModuleState();
// Makes state current (null: the executable's) and returns the one it replaces.
ModuleState* SetCurrentModuleState(ModuleState* state);

// Makes a state current for a scope and puts the previous one back at its end.
class ModuleStateSwitch {
 public:
  explicit ModuleStateSwitch(ModuleState* state) : previous_(SetCurrentModuleState(state)) {}
  ~ModuleStateSwitch() { SetCurrentModuleState(previous_); }
  ModuleStateSwitch(const ModuleStateSwitch&) = delete;
  ModuleStateSwitch& operator=(const ModuleStateSwitch&) = delete;

 private:
  ModuleState* previous_;
};

}  // namespace vt::fw

#define VT_MODULE_STATE_CAT2(a, b) a##b
#define VT_MODULE_STATE_CAT(a, b) VT_MODULE_STATE_CAT2(a, b)
#define VT_MANAGE_MODULE_STATE(state) \
  ::vt::fw::ModuleStateSwitch VT_MODULE_STATE_CAT(vtModuleStateSwitch_, __LINE__)(state)
