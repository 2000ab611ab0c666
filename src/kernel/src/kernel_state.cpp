#include "vantor/kernel_state.h"

#include "vantor/backend.h"
#include "vantor/surface_list.h"
#include "vantor/vantor_wnd.h"

namespace VANTOR {

KernelState& Kernel() {
  // Made on first use and never destroyed: see the header.
  static KernelState* const state = new KernelState;
  return *state;
}

void ResetKernelState() {
  KernelState& k = Kernel();
  ReleaseAllSurfaces();
  if (k.pEngine) k.pEngine->Release();
  k.pEngine = nullptr;
  delete k.pwndMainWindow;
  k.pwndMainWindow = nullptr;
  if (k.engineModule) FreeLibrary(k.engineModule);
  MvVantorApp* const game = k.pGame;  // the application object outlives a reset
  k = KernelState();
  k.pGame = game;
}

}  // namespace VANTOR
