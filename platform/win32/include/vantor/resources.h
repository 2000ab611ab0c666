// Resources: data a module carries (icons, cursors, dialog templates), found by type and id as
// FindResourceA, EnumResourceNamesA and LoadIconA do. A module (the program or a shared object)
// lists them in a table in one of its source files:
//
//   VT_RESOURCES(VT_RESOURCE(vt::res::kGroupIcon, 1, kIconPng, sizeof kIconPng),
//                VT_NAMED_RESOURCE(vt::res::kDialog, "ABOUT", kAbout, sizeof kAbout));
//
// The table registers itself with the platform when the module is loaded and leaves when it is
// unloaded, so it needs no exported symbol and works in the program as in a library. Several
// tables in one module are enumerated in the order they registered; entries keep table order.
// The bytes are opaque here: their format is the business of whoever reads them.
#pragma once

#include <cstddef>

#include "vantor/win32.h"

namespace vt {

struct ResourceEntry {
  unsigned type = 0;            // a resource type id (res::k...); 0 ends a table
  unsigned id = 0;              // the numeric name, or 0 when the entry is named by text
  const char* name = nullptr;   // the text name (compared without case), or null
  const void* data = nullptr;
  std::size_t size = 0;
};

namespace res {
constexpr unsigned kCursor = 1;
constexpr unsigned kIcon = 3;
constexpr unsigned kDialog = 5;
constexpr unsigned kString = 6;
constexpr unsigned kGroupCursor = 12;
constexpr unsigned kGroupIcon = 14;
}  // namespace res

// The resource behind an icon or cursor from LoadIconA / LoadCursorA (an image file's bytes, PNG
// or BMP), so that a driver can show it. Null for a standard one and for an unknown handle.
const ResourceEntry* IconData(HICON icon);
const ResourceEntry* CursorData(HCURSOR cursor);
// The id of a standard icon or cursor (IDI_APPLICATION, IDC_ARROW, ...), 0 for any other handle.
unsigned StandardIconId(HICON icon);
unsigned StandardCursorId(HCURSOR cursor);

namespace detail {
void RegisterResources(const ResourceEntry* table);
void UnregisterResources(const ResourceEntry* table);
struct ResourceTableRegistration {
  explicit ResourceTableRegistration(const ResourceEntry* entries) : table(entries) {
    RegisterResources(table);
  }
  ~ResourceTableRegistration() { UnregisterResources(table); }
  ResourceTableRegistration(const ResourceTableRegistration&) = delete;
  ResourceTableRegistration& operator=(const ResourceTableRegistration&) = delete;
  const ResourceEntry* table;
};
}  // namespace detail

}  // namespace vt

#define VT_RESOURCE(type, id, data, size) ::vt::ResourceEntry{(type), (id), nullptr, (data), (size)}
#define VT_NAMED_RESOURCE(type, name, data, size) ::vt::ResourceEntry{(type), 0, (name), (data), (size)}

#define VT_RESOURCES(...)                                                                     \
  namespace {                                                                                 \
  const ::vt::ResourceEntry vt_resource_table_[] = {__VA_ARGS__, ::vt::ResourceEntry{}};     \
  const ::vt::detail::ResourceTableRegistration vt_resource_registration_{vt_resource_table_}; \
  }                                                                                           \
  static_assert(true, "")
