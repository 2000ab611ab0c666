// What a run-time module (a shared object loaded with LoadLibraryA) declares so that
// GetProcAddress finds names the assembler cannot spell, such as "?CreateEngine@@YAPAVIENGINE@@XZ".
// A module lists them once, in one of its source files:
//
//   VT_EXPORT_ALIASES(VT_EXPORT("?CreateEngine@@YAPAVIENGINE@@XZ", CreateEngine));
//
// GetProcAddress looks a name up among the module's own symbols first, then in its alias table.
#pragma once

#include <string>

#include "vantor/win32.h"

namespace vt {

struct ExportAlias {
  const char* name;     // null ends the table
  const void* address;  // the function
};

// Why the last LoadLibraryA or GetProcAddress failed, in words (the loader's own message where
// there is one); empty after a success.
std::string LastModuleError();

// The module that holds the address (a function or data of it), as GetModuleHandleA would give
// it: how a library finds its own instance, for its own resources. Null when nothing loaded
// holds the address.
HMODULE ModuleFromAddress(const void* address);

}  // namespace vt

#define VT_EXPORT(name, function) \
  ::vt::ExportAlias { (name), reinterpret_cast<const void*>(&(function)) }

#define VT_EXPORT_ALIASES(...)                                                           \
  extern "C" __attribute__((visibility("default"), used)) const ::vt::ExportAlias        \
      vt_export_aliases[] = {__VA_ARGS__, ::vt::ExportAlias{nullptr, nullptr}}
