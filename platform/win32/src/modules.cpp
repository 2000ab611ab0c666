// Modules over the dynamic loader. An HMODULE is a handle of our own that names a loaded object;
// the loader's handle and link map stay behind it, so a bogus or freed handle is refused instead of
// reaching dlsym.
#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

#include <cstring>
#include <map>
#include <vector>

#include "system_internal.h"
#include "vantor/module_exports.h"
#include "vantor/platform.h"

namespace {

struct Module {
  void* dl = nullptr;              // the loader's handle, for dlsym
  const link_map* map = nullptr;   // identifies the object
  int loads = 0;                   // LoadLibraryA calls not yet freed; each holds one dlopen
  bool pinned = false;             // held for the life of the process: never closed
  bool platform = false;           // stands for the system libraries ("user32.dll", ...)
};

struct State {
  std::map<std::uintptr_t, Module> modules;
  std::string lastError;
};

State& state() {
  static State instance;
  return instance;
}

// Functions of the platform library a caller may look up by name at run time, as it would in the
// system libraries. They are C++ functions, so their symbols do not carry these names.
struct PlatformExport {
  const char* name;
  FARPROC address;
};
const PlatformExport kPlatformExports[] = {
    {"EnumDisplayDevicesA", reinterpret_cast<FARPROC>(&EnumDisplayDevicesA)},
    {"EnumDisplaySettingsA", reinterpret_cast<FARPROC>(&EnumDisplaySettingsA)},
    {"ChangeDisplaySettingsA", reinterpret_cast<FARPROC>(&ChangeDisplaySettingsA)},
    {"GetModuleHandleA", reinterpret_cast<FARPROC>(&GetModuleHandleA)},
    {"GetModuleFileNameA", reinterpret_cast<FARPROC>(&GetModuleFileNameA)},
    {"GetProcAddress", reinterpret_cast<FARPROC>(&GetProcAddress)},
    {"LoadLibraryA", reinterpret_cast<FARPROC>(&LoadLibraryA)},
    {"FreeLibrary", reinterpret_cast<FARPROC>(&FreeLibrary)},
};

const char* const kSystemLibraryNames[] = {"user32.dll", "kernel32.dll", "user32", "kernel32"};

void Fail(DWORD code, std::string text) {
  state().lastError = std::move(text);
  SetLastError(code);
}

std::string LoaderError() {
  const char* text = dlerror();
  return text ? text : "unknown loader error";
}

const link_map* MapOfHandle(void* dl) {
  link_map* map = nullptr;
  if (dl == nullptr || dlinfo(dl, RTLD_DI_LINKMAP, &map) != 0) return nullptr;
  return map;
}

Module* Find(HMODULE handle) {
  auto& modules = state().modules;
  const auto found = modules.find(reinterpret_cast<std::uintptr_t>(handle));
  return found == modules.end() ? nullptr : &found->second;
}

HMODULE FindByMap(const link_map* map) {
  for (const auto& [value, module] : state().modules) {
    if (module.map == map) return reinterpret_cast<HMODULE>(value);
  }
  return nullptr;
}

HMODULE Add(Module module) {
  const std::uintptr_t value = vt::system::NewHandleValue(vt::system::HandleKind::Module);
  state().modules.emplace(value, module);
  return reinterpret_cast<HMODULE>(value);
}

// A record for an object that is already loaded, holding the caller's reference dl to it for good.
// An object already known keeps its record, whose own references keep it loaded.
HMODULE Pin(void* dl, bool platform = false) {
  const link_map* map = MapOfHandle(dl);
  if (map == nullptr) return nullptr;
  if (HMODULE known = FindByMap(map)) {
    dlclose(dl);
    Find(known)->platform |= platform;
    return known;
  }
  return Add(Module{dl, map, 0, true, platform});
}

HMODULE Executable() {
  static HMODULE handle = Pin(dlopen(nullptr, RTLD_NOW));
  return handle;
}

HMODULE PlatformLibrary() {
  static HMODULE handle = [] {
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&LoadLibraryA), &info) == 0 || !info.dli_fname) {
      return HMODULE{};
    }
    return Pin(dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD), true);
  }();
  return handle;
}

std::string PathOf(const Module& module) {
  const char* name = module.map ? module.map->l_name : nullptr;
  return name && *name ? std::string(name) : vt::ExecutablePath();
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool FileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// Where a module name points: a bare name is looked for beside the program first.
std::vector<std::string> Candidates(const std::string& native) {
  if (native.find('/') != std::string::npos) return {native};
  const std::string beside = vt::system::ExecutableDirectory() + "/" + native;
  if (FileExists(beside)) return {beside};
  return {native};
}

bool Holds(const Module& module, const void* address) {
  return address != nullptr && vt::system::LinkMapHolding(address) == module.map;
}

FARPROC FindExport(const Module& module, const char* name) {
  if (module.platform) {
    for (const PlatformExport& entry : kPlatformExports) {
      if (std::strcmp(entry.name, name) == 0) return entry.address;
    }
  }
  // Only the module's own symbols count, not those of the libraries it depends on.
  const void* symbol = dlsym(module.dl, name);
  if (Holds(module, symbol)) return reinterpret_cast<FARPROC>(const_cast<void*>(symbol));
  const auto* aliases = static_cast<const vt::ExportAlias*>(dlsym(module.dl, "vt_export_aliases"));
  if (!Holds(module, aliases)) return nullptr;
  for (const vt::ExportAlias* alias = aliases; alias->name; ++alias) {
    if (std::strcmp(alias->name, name) == 0) {
      return reinterpret_cast<FARPROC>(const_cast<void*>(alias->address));
    }
  }
  return nullptr;
}

}  // namespace

namespace vt {

std::string LastModuleError() { return state().lastError; }

HMODULE ModuleFromAddress(const void* address) {
  const link_map* map = system::LinkMapHolding(address);
  if (map == nullptr) return nullptr;
  Executable();  // known from the start, so that the program's own map finds its record
  if (HMODULE known = FindByMap(map)) return known;
  return Pin(dlopen(map->l_name, RTLD_NOW | RTLD_NOLOAD));
}

}  // namespace vt

namespace vt::system {

const link_map* LinkMapOf(HMODULE module) {
  const Module* found = Find(module ? module : Executable());
  return found ? found->map : nullptr;
}

const link_map* LinkMapHolding(const void* address) {
  Dl_info info{};
  link_map* map = nullptr;
  if (address == nullptr || dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0) {
    return nullptr;
  }
  return map;
}

}  // namespace vt::system

HMODULE LoadLibraryA(LPCSTR fileName) {
  if (fileName == nullptr || *fileName == '\0') {
    Fail(ERROR_MOD_NOT_FOUND, "no module name given");
    return nullptr;
  }
  std::string errors;
  for (const std::string& path : Candidates(vt::NativePath(fileName))) {
    void* dl = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (dl == nullptr) {
      errors += LoaderError();
      continue;
    }
    const link_map* map = MapOfHandle(dl);
    if (HMODULE known = FindByMap(map)) {
      Module* module = Find(known);
      if (module->pinned) {
        dlclose(dl);  // the pinned reference already keeps it
      } else {
        ++module->loads;
      }
      state().lastError.clear();
      return known;
    }
    state().lastError.clear();
    return Add(Module{dl, map, 1, false, false});
  }
  Fail(ERROR_MOD_NOT_FOUND, std::string("cannot load module \"") + fileName + "\": " + errors);
  return nullptr;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
  const Module* found = Find(module ? module : Executable());
  if (found == nullptr) {
    Fail(ERROR_INVALID_HANDLE, "GetProcAddress: not a loaded module");
    return nullptr;
  }
  if (procName == nullptr || IS_INTRESOURCE(procName)) {
    Fail(ERROR_PROC_NOT_FOUND, "GetProcAddress: exports are looked up by name only");
    return nullptr;
  }
  if (FARPROC address = FindExport(*found, procName)) {
    state().lastError.clear();
    return address;
  }
  Fail(ERROR_PROC_NOT_FOUND, std::string("no export \"") + procName + "\" in " + PathOf(*found));
  return nullptr;
}

BOOL FreeLibrary(HMODULE module) {
  Module* found = Find(module);
  if (found == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (found->pinned) return TRUE;
  void* dl = found->dl;
  if (--found->loads == 0) state().modules.erase(reinterpret_cast<std::uintptr_t>(module));
  dlclose(dl);
  return TRUE;
}

HMODULE GetModuleHandleA(LPCSTR moduleName) {
  if (moduleName == nullptr) return Executable();
  for (const char* system : kSystemLibraryNames) {
    if (vt::system::EqualNoCase(moduleName, system)) return PlatformLibrary();
  }
  const std::string native = vt::NativePath(moduleName);
  const std::string base = BaseName(native);
  Executable();  // the program answers to its own name too
  for (const auto& [value, module] : state().modules) {
    const std::string path = PathOf(module);
    if (path == native || vt::system::EqualNoCase(BaseName(path), base)) {
      return reinterpret_cast<HMODULE>(value);
    }
  }
  // A library loaded some other way (linked in, for one) is known to the loader all the same.
  for (const std::string& path : Candidates(native)) {
    if (void* dl = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD)) return Pin(dl);
  }
  Fail(ERROR_MOD_NOT_FOUND, std::string("module \"") + moduleName + "\" is not loaded");
  return nullptr;
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
  const Module* found = Find(module ? module : Executable());
  if (found == nullptr) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  if (buffer == nullptr && size > 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::string path = PathOf(*found);
  if (path.size() < size) {
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
  }
  // Too small: as much as fits, still terminated, and the size of the buffer as the answer.
  if (size > 0) {
    std::memcpy(buffer, path.data(), size - 1);
    buffer[size - 1] = '\0';
  }
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return size;
}
