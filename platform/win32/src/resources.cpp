// Resource tables of the loaded modules, and the icon and cursor handles made from them.
//
// Icons and cursors are shared, as those loaded from resources are: loading the same resource
// twice gives the same handle, and the handle lasts until its module is unloaded.
#include <cstdlib>
#include <map>
#include <vector>

#include "system_internal.h"
#include "vantor/resources.h"

namespace {

using vt::ResourceEntry;

// One registered table and the loaded module whose memory holds it. A module can own several rows,
// so lookups walk the whole list and compare owners.
struct Table {
  const link_map* owner;
  const ResourceEntry* entries;
};

// What an icon or cursor handle stands for. Either entry and table are set and standardId is 0, or
// both pointers are null and standardId holds the number of a standard one.
struct Shared {
  const ResourceEntry* entry = nullptr;  // null for a standard one
  // First entry of the table that holds entry. UnregisterResources compares it to find the handles
  // that must go along with a table.
  const ResourceEntry* table = nullptr;
  unsigned standardId = 0;
};

struct State {
  std::vector<Table> tables;
  std::map<std::uintptr_t, Shared> icons;
  std::map<std::uintptr_t, Shared> cursors;
};

// Never destroyed: tables of libraries leave at exit, possibly after this file's statics.
State& state() {
  static State* instance = new State;
  return *instance;
}

bool IsStandardIconId(unsigned id) { return id >= 32512 && id <= 32518; }
bool IsStandardCursorId(unsigned id) {
  return (id >= 32512 && id <= 32516) || (id >= 32640 && id <= 32651);
}

// A numeric id from MAKEINTRESOURCE or its text form "#123"; 0 for a text name.
unsigned NumericId(LPCSTR name) {
  // Checked first because such a name is a small number in pointer form, and reading name[0] from
  // it would touch an invalid address.
  if (IS_INTRESOURCE(name)) return LOWORD(name);
  if (name[0] != '#') return 0;
  char* end = nullptr;
  const unsigned long id = std::strtoul(name + 1, &end, 10);
  // The whole rest must be digits that fit in 16 bits: "#123" gives 123, while "#", "#12x" and
  // "#70000" give 0 and are then treated as text names.
  return (*end == '\0' && end != name + 1 && id <= 0xFFFF) ? static_cast<unsigned>(id) : 0;
}

// An entry is known either by number or by text. "#123" matches the entry with id 123 and no name;
// "#12x" has no numeric id, so it is compared as text, ignoring ASCII case.
bool NameMatches(const ResourceEntry& entry, LPCSTR name) {
  const unsigned id = NumericId(name);
  if (id != 0) return entry.name == nullptr && entry.id == id;
  return !IS_INTRESOURCE(name) && entry.name != nullptr && vt::system::EqualNoCase(entry.name, name);
}

// The tables of a module (null: the program); false for a handle that is not a loaded module.
bool TablesOf(HMODULE module, std::vector<Table>& out) {
  const link_map* map = vt::system::LinkMapOf(module);
  if (map == nullptr) return false;
  out.clear();
  for (const Table& table : state().tables) {
    if (table.owner == map) out.push_back(table);
  }
  return true;
}

// Checks that a resource pointer belongs to a table still registered for this module. It compares
// addresses and does not read through wanted, so a pointer kept after its table was unregistered
// can be passed in.
const Table* TableHolding(HMODULE module, const ResourceEntry* wanted) {
  const link_map* map = vt::system::LinkMapOf(module);
  for (const Table& table : state().tables) {
    // A table's owner may itself be null, when no loaded object held its address, so an unknown
    // module must not be matched against it.
    if (map == nullptr || table.owner != map) continue;
    for (const ResourceEntry* entry = table.entries; entry->type != 0; ++entry) {
      if (entry == wanted) return &table;
    }
  }
  return nullptr;
}

// Returns the first match in registration order. The handle is checked before the arguments, so a
// bad module with a null name reports ERROR_INVALID_HANDLE. tableOut is optional and is written
// only on success.
const ResourceEntry* Find(HMODULE module, LPCSTR name, unsigned type, const ResourceEntry** tableOut) {
  std::vector<Table> tables;
  if (!TablesOf(module, tables)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Callers pass type 0 when the type was null or a text that is no "#number". An entry of type 0
  // marks the end of a table, so 0 cannot be searched for.
  if (name == nullptr || type == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Tells the two failures apart: entries of this type exist but none has the name, or the module
  // has none of this type at all.
  bool typeSeen = false;
  for (const Table& table : tables) {
    for (const ResourceEntry* entry = table.entries; entry->type != 0; ++entry) {
      if (entry->type != type) continue;
      typeSeen = true;
      if (NameMatches(*entry, name)) {
        if (tableOut) *tableOut = table.entries;
        return entry;
      }
    }
  }
  SetLastError(typeSeen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
  return nullptr;
}

// Gives back the existing handle when the same entry or standard id was loaded before, which is
// what makes handles shared. Entries are compared by address, so equal data in two tables still
// gets two handles.
std::uintptr_t SharedHandle(std::map<std::uintptr_t, Shared>& handles, vt::system::HandleKind kind,
                            const Shared& wanted) {
  for (const auto& [value, shared] : handles) {
    if (shared.entry == wanted.entry && shared.standardId == wanted.standardId) return value;
  }
  const std::uintptr_t value = vt::system::NewHandleValue(kind);
  handles.emplace(value, wanted);
  return value;
}

// LoadIconA and LoadCursorA: a standard one without an instance, else the instance's resource.
std::uintptr_t LoadShared(std::map<std::uintptr_t, Shared>& handles, vt::system::HandleKind kind,
                          HINSTANCE instance, LPCSTR name, unsigned groupType,
                          bool (*isStandard)(unsigned)) {
  if (instance == nullptr) {
    // Standard ones are recognised by number in pointer form alone. The text "#32512" becomes 0
    // here, which is outside the standard ranges, and the load fails.
    const unsigned id = name && IS_INTRESOURCE(name) ? LOWORD(name) : 0;
    if (!isStandard(id)) {
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return 0;
    }
    return SharedHandle(handles, kind, Shared{nullptr, nullptr, id});
  }
  const ResourceEntry* table = nullptr;
  const ResourceEntry* entry = Find(instance, name, groupType, &table);
  if (entry == nullptr) return 0;
  return SharedHandle(handles, kind, Shared{entry, table, 0});
}

const Shared* Lookup(const std::map<std::uintptr_t, Shared>& handles, const void* handle) {
  const auto found = handles.find(reinterpret_cast<std::uintptr_t>(handle));
  return found == handles.end() ? nullptr : &found->second;
}

}  // namespace

namespace vt {

// Null means either an unknown handle or a standard icon, which has no resource data;
// StandardIconId tells the two apart.
const ResourceEntry* IconData(HICON icon) {
  const Shared* shared = Lookup(state().icons, icon);
  return shared ? shared->entry : nullptr;
}

const ResourceEntry* CursorData(HCURSOR cursor) {
  const Shared* shared = Lookup(state().cursors, cursor);
  return shared ? shared->entry : nullptr;
}

unsigned StandardIconId(HICON icon) {
  const Shared* shared = Lookup(state().icons, icon);
  return shared ? shared->standardId : 0;
}

unsigned StandardCursorId(HCURSOR cursor) {
  const Shared* shared = Lookup(state().cursors, cursor);
  return shared ? shared->standardId : 0;
}

namespace detail {

void RegisterResources(const ResourceEntry* table) {
  if (table == nullptr) return;
  state().tables.push_back(Table{system::LinkMapHolding(table), table});
}

// Drops the table, then each icon and cursor handle made from it, since their entry pointers would
// outlive the data. Handles of standard ones carry a null table and stay when a real table leaves.
void UnregisterResources(const ResourceEntry* table) {
  State& s = state();
  std::erase_if(s.tables, [&](const Table& t) { return t.entries == table; });
  const auto fromTable = [&](const auto& item) { return item.second.table == table; };
  std::erase_if(s.icons, fromTable);
  std::erase_if(s.cursors, fromTable);
}

}  // namespace detail

}  // namespace vt

// Collects the matching entries first and calls back afterwards, because the callback may load or
// unload modules and so change the table list during the walk.
BOOL EnumResourceNamesA(HMODULE module, LPCSTR type, ENUMRESNAMEPROCA proc, LONG_PTR param) {
  std::vector<Table> tables;
  if (!TablesOf(module, tables)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Types are numeric here: a text type that is not of the "#number" form ends as 0 and is refused
  // as an invalid parameter.
  const unsigned typeId = type ? NumericId(type) : 0;
  if (proc == nullptr || typeId == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<const ResourceEntry*> found;
  for (const Table& table : tables) {
    for (const ResourceEntry* entry = table.entries; entry->type != 0; ++entry) {
      if (entry->type == typeId) found.push_back(entry);
    }
  }
  if (found.empty()) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return FALSE;
  }
  for (const ResourceEntry* entry : found) {
    // The callback may unload the module; its entries are then gone.
    if (TableHolding(module, entry) == nullptr) break;
    // Named entries pass their text, the others their id in pointer form, so the callback must
    // test IS_INTRESOURCE before reading the name.
    LPSTR name = entry->name ? const_cast<LPSTR>(entry->name) : MAKEINTRESOURCEA(entry->id);
    if (!proc(module, type, name, param)) {
      SetLastError(ERROR_RESOURCE_ENUM_USER_STOP);
      return FALSE;
    }
  }
  return TRUE;
}

// The HRSRC is the address of the table entry itself. SizeofResource and LoadResourceData cast it
// back after TableHolding has confirmed it for the given module.
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
  const unsigned typeId = type ? NumericId(type) : 0;
  return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(Find(module, name, typeId, nullptr)));
}

DWORD SizeofResource(HMODULE module, HRSRC resource) {
  const auto* entry = reinterpret_cast<const ResourceEntry*>(resource);
  if (resource == nullptr || TableHolding(module, entry) == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return static_cast<DWORD>(entry->size);
}

const void* LoadResourceData(HMODULE module, HRSRC resource) {
  const auto* entry = reinterpret_cast<const ResourceEntry*>(resource);
  if (resource == nullptr || TableHolding(module, entry) == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return entry->data;
}

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
  return reinterpret_cast<HICON>(LoadShared(state().icons, vt::system::HandleKind::Icon, instance,
                                            name, vt::res::kGroupIcon, IsStandardIconId));
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
  return reinterpret_cast<HCURSOR>(LoadShared(state().cursors, vt::system::HandleKind::Cursor,
                                              instance, name, vt::res::kGroupCursor,
                                              IsStandardCursorId));
}

BOOL DestroyIcon(HICON icon) {
  // Shared icons stay with their module; destroying one only checks the handle.
  if (Lookup(state().icons, icon) == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
