// LoadEngine: the backend module is found by file name in the binary folder and reached only
// through its factory; the kernel never calls an engine it could not create.
#include "vantor/backend.h"
#include "vantor/base.h"
#include "vantor/kernel.h"
#include "vantor/kernel_state.h"
#include "vantor/module_exports.h"
#include "vantor/surface_list.h"

namespace VANTOR {

namespace {

const char* ModuleName(std::uint32_t type) {
  return type == ENGINE_2D ? "PlaneSurface.dll" : "DepthSurface.dll";
}

MvString ModuleDirectory(const KernelState& k) {
  if (!k.engineDirectory.IsEmpty()) return MvString(k.engineDirectory).terminate("\\");
  if (const MvWinApp* app = MvWinApp::Current()) return app->BinDir();
  return ExtractDirectory(GetModuleFileNameA(nullptr));
}

void UnloadModule(KernelState& k) {
  if (k.engineModule) {
    ReleaseAllSurfaces();  // no ISURFACE may outlive the code behind it
    FreeLibrary(k.engineModule);
  }
  k.engineModule = nullptr;
  k.engineType = ENGINE_NONE;
}

// Loads the module of type; on failure nothing is kept, so the next call tries again.
bool LoadModule(KernelState& k, std::uint32_t type) {
  const MvString path = ModuleDirectory(k) + "RELEASE_" + ModuleName(type);
  HMODULE module = LoadLibraryA(path);
  if (!module) {
    DebugTrace("WARNING: Cannot load the engine module %s: %s\n", path.c_str(),
               vt::LastModuleError().c_str());
    return false;
  }
  k.engineModule = module;
  k.engineType = type;
  return true;
}

}  // namespace

bool LoadEngine(std::uint32_t type, IENGINE** out) {
  if (out) *out = nullptr;
  if (!out || (type != ENGINE_2D && type != ENGINE_3D)) {
    DebugTrace("WARNING: LoadEngine: no engine of type %u\n", static_cast<unsigned>(type));
    return false;
  }
  KernelState& k = Kernel();
  if (type != k.engineType || !k.engineModule) {
    UnloadModule(k);
    if (!LoadModule(k, type)) return false;
  }
  const auto create =
      reinterpret_cast<CreateEngineFunction>(GetProcAddress(k.engineModule, kCreateEngineExport));
  if (!create) {
    DebugTrace("WARNING: The engine module RELEASE_%s has no engine factory\n", ModuleName(type));
    FreeLibrary(k.engineModule);
    k.engineModule = nullptr;
    k.engineType = ENGINE_NONE;
    return false;
  }
  DebugTrace("Creating %s engine\n", type == ENGINE_2D ? "2D" : "3D");
  *out = create();
  if (!*out) {
    DebugTrace("WARNING: The %s engine factory made no engine\n", type == ENGINE_2D ? "2D" : "3D");
    return false;
  }
  return true;
}

}  // namespace VANTOR
