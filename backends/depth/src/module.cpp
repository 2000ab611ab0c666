// The module's entries: the factory the kernel looks up by its decorated name, and the loss of the
// context on demand, which a driver reset causes and which no test could wait for.
#include "engine.h"
#include "vantor/module_exports.h"

__attribute__((visibility("default"))) IENGINE* CreateEngine() { return new depth::DepthEngine(); }

extern "C" __attribute__((visibility("default"))) bool vt_depth_lose_context(IENGINE* engine) {
  auto* depthEngine = dynamic_cast<depth::DepthEngine*>(engine);
  if (!depthEngine) return false;
  depthEngine->LoseContext();
  return true;
}

VT_EXPORT_ALIASES(VT_EXPORT(kCreateEngineExport, CreateEngine));
