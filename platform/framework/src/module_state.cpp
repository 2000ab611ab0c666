/*
 * Tracks the current module state and swaps it, returning the previous one so that a caller can
 * restore it.
 */
#include "vantor/module_state.h"

namespace vt::fw {
namespace {
ModuleState* g_current = nullptr;  // null: the executable's
}

HINSTANCE ModuleState::ResourceHandle() const {
  return resourceHandle ? resourceHandle : GetModuleHandleA(nullptr);
}

ModuleState& ExecutableModuleState() {
  static ModuleState state{nullptr, "executable"};
  return state;
}

ModuleState& CurrentModuleState() { return g_current ? *g_current : ExecutableModuleState(); }

// Never returns null: with nothing set, the previous state is the executable's.
ModuleState* SetCurrentModuleState(ModuleState* state) {
  ModuleState* previous = &CurrentModuleState();
  g_current = state;
  return previous;
}

}  // namespace vt::fw
