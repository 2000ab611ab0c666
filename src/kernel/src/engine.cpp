// The engine and its module: the backend module is found by file name in the binary folder (or,
// when that holds none, beside the kernel library) and reached only through its factory; the
// kernel never calls an engine it could not create, and no engine or backend surface outlives
// the module whose code it runs.
#include "vantor/backend.h"
#include "vantor/base.h"
#include "vantor/kernel_internal.h"
#include "vantor/kernel_state.h"
#include "vantor/module_exports.h"
#include "vantor/platform.h"
#include "vantor/surface_list.h"
#include "vantor/trace.h"

namespace VANTOR {

namespace {

const char* ModuleName(std::uint32_t type) {
  return type == ENGINE_2D ? "PlaneSurface.dll" : "DepthSurface.dll";
}

const char* TypeName(std::uint32_t type) { return type == ENGINE_2D ? "2D" : "3D"; }

MvString ProgramDirectory() {
  if (const MvWinApp* app = MvWinApp::Current()) return app->BinDir();
  return ExtractDirectory(GetModuleFileNameA(nullptr));
}

// The kernel library's own folder. An installed engine keeps its modules there, and a game built
// apart from the engine's programs (its own project, its own output folder) finds them there too.
MvString LibraryDirectory() {
  HMODULE kernel = vt::ModuleFromAddress(reinterpret_cast<const void*>(&ModuleName));
  MvString folder = kernel ? ExtractDirectory(GetModuleFileNameA(kernel)) : MvString();
  folder.Replace('/', '\\');  // written like BinDir, so that the two compare
  return folder;
}

bool HoldsModule(const MvString& directory, std::uint32_t type) {
  return GetFileAttributesA(directory + "RELEASE_" + ModuleName(type)) != INVALID_FILE_ATTRIBUTES;
}

// Where the module of type is loaded from: the folder a tool or test named, alone; otherwise the
// program's folder, unless it holds no such module and the kernel library's folder does. A module
// in the program's folder always wins, so that a game can bring its own.
MvString ModuleDirectory(const KernelState& k, std::uint32_t type) {
  if (!k.engineDirectory.IsEmpty()) return MvString(k.engineDirectory).terminate("\\");
  const MvString program = ProgramDirectory();
  if (HoldsModule(program, type)) return program;
  const MvString library = LibraryDirectory();
  return !library.IsEmpty() && HoldsModule(library, type) ? library : program;
}

// Remembers why the engine of type could not be made, for the abort report, and traces it. why
// names the folder where it fits the sentence; otherwise the folder follows.
void Failed(KernelState& k, std::uint32_t type, const MvString& why, bool namesFolder) {
  k.engineLoadFailure.Format("The %s engine module RELEASE_%s %s", TypeName(type), ModuleName(type), why.c_str());
  if (!namesFolder) {
    k.engineLoadFailure += MvString(" (in ") + vt::NativePath(ModuleDirectory(k, type).c_str()).c_str() + ")";
  }
  DebugTrace("WARNING: %s\n", k.engineLoadFailure.c_str());
}

// Loads the module of type; on failure nothing is kept, so the next call tries again.
bool LoadModule(KernelState& k, std::uint32_t type) {
  const MvString directory = ModuleDirectory(k, type);
  HMODULE module = LoadLibraryA(directory + "RELEASE_" + ModuleName(type));
  if (!module) {
    MvString why = MvString("cannot be loaded from ") + vt::NativePath(directory.c_str()).c_str();
    // In neither folder: the player learns both places it was looked for.
    const MvString library = k.engineDirectory.IsEmpty() ? LibraryDirectory() : MvString();
    if (!library.IsEmpty() && library != directory && !HoldsModule(directory, type)) {
      why += MvString(" (nor from ") + vt::NativePath(library.c_str()).c_str() + ")";
    }
    why += MvString(": ") + vt::LastModuleError().c_str();
    Failed(k, type, why, true);
    return false;
  }
  k.engineModule = module;
  k.engineType = type;
  return true;
}

}  // namespace

void ReleaseEngine() {
  KernelState& k = Kernel();
  if (k.pEngine) k.pEngine->Release();
  k.pEngine = nullptr;
}

void UnloadEngineModule() {
  KernelState& k = Kernel();
  if (k.engineModule) {
    ReleaseAllSurfaces();  // no ISURFACE may outlive the code behind it,
    ReleaseEngine();       // nor the engine
    FreeLibrary(k.engineModule);
  }
  k.engineModule = nullptr;
  k.engineType = ENGINE_NONE;
}

bool LoadEngine(std::uint32_t type, IENGINE** out) {
  KernelState& k = Kernel();
  if (out == &k.pEngine) ReleaseEngine();  // the kernel's engine, about to be replaced, goes first
  if (out) *out = nullptr;
  if (!out || (type != ENGINE_2D && type != ENGINE_3D)) {
    DebugTrace("WARNING: LoadEngine: no engine of type %u\n", static_cast<unsigned>(type));
    return false;
  }
  if (type != k.engineType || !k.engineModule) {
    UnloadEngineModule();
    if (!LoadModule(k, type)) return false;
  }
  const auto create =
      reinterpret_cast<CreateEngineFunction>(GetProcAddress(k.engineModule, kCreateEngineExport));
  if (!create) {
    Failed(k, type, "has no engine factory", false);
    UnloadEngineModule();
    return false;
  }
  DebugTrace("Creating %s engine\n", TypeName(type));
  *out = create();
  if (!*out) {
    Failed(k, type, "made no engine", false);
    return false;
  }
  k.engineLoadFailure = "";
  return true;
}

}  // namespace VANTOR
