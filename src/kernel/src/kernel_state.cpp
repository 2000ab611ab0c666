// The kernel's state block, the surfaces' view of it, and the reset that tools and tests use.
#include "vantor/kernel_state.h"

#include <vector>

#include "vantor/backend.h"
#include "vantor/cwnd.h"
#include "vantor/kernel_internal.h"
#include "vantor/surface_host.h"
#include "vantor/surface_list.h"
#include "vantor/trace_state.h"

namespace VANTOR {

namespace {

// Surfaces get their backend surfaces from the kernel's engine, and the kernel's three surfaces
// are the display's.
class KernelSurfaceHost final : public SurfaceHost {
 public:
  ISURFACE* NewBackendSurface() override {
    ISURFACE* made = nullptr;
    IENGINE* engine = Kernel().pEngine;
    if (!engine || !engine->CreateSurface(&made)) return nullptr;
    return made;
  }
  bool IsDisplaySurface(const PISURFACE& record) override {
    const KernelState& k = Kernel();
    return &record == &k.primarySurface.Record() || &record == &k.backBuffer.Record() ||
           &record == &k.windowSurface.Record();
  }
  bool DisplayLost() override { return Kernel().primarySurface.IsLost(); }
  void Drew(const PISURFACE& record, const RECT& area) override {
    KernelState& k = Kernel();
    if (k.showRedraw && &record == &k.backBuffer.Record()) NoteRedrawn(area);
  }
};

std::vector<void (*)()>& StateResets() {
  static auto* const resets = new std::vector<void (*)()>;
  return *resets;
}

}  // namespace

KernelState& Kernel() {
  // Made on first use and never destroyed: see the header.
  static KernelState* const state = [] {
    static KernelSurfaceHost host;
    SetSurfaceHost(&host);
    return new KernelState;
  }();
  return *state;
}

void AddStateReset(void (*reset)()) { StateResets().push_back(reset); }

void ResetKernelState() {
  KernelState& k = Kernel();
  ReleaseAllSurfaces();
  ReleaseEngine();
  CWnd::DeleteWhenIdle(k.pwndMainWindow);
  k.pwndMainWindow = nullptr;
  UnloadEngineModule();
  GameHooks* const game = k.pGame;  // the application object outlives a reset
  k = KernelState();
  k.pGame = game;
  ResetTrace();
  for (void (*reset)() : StateResets()) reset();
}

}  // namespace VANTOR
