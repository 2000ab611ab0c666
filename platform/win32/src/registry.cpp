// The registry: key handles over the hive files of registry_hive.cpp.
//
// A key handle names its hive and its path, not a node of the tree, because the tree is read
// again whenever the hive file changed; a key removed meanwhile answers ERROR_KEY_DELETED. Every
// change is made in the hive's writer turn, to the tree as the file holds it then (so that a
// change another process wrote meanwhile is kept), and is written before the call returns; when
// the write fails the caller hears why, the trace gets a warning, and the tree is read from the
// file again, so that memory and file never disagree.
#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "registry_hive.h"
#include "system_internal.h"
#include "vantor/platform.h"
#include "vantor/registry.h"

namespace {

using vt::registry_detail::FileStamp;
using vt::registry_detail::Key;
using vt::registry_detail::kMaxDepth;
using vt::registry_detail::kMaxHiveBytes;
using vt::registry_detail::StampOf;
using vt::registry_detail::Value;

struct Hive {
  const char* fileName;
  HKEY predefined;
  Key root;
  FileStamp stamp;
  bool loaded = false;
  bool damaged = false;  // the file could not be read whole; it is kept aside at the next write
};

struct OpenKey {
  std::size_t hive = 0;
  std::vector<std::string> path;
  REGSAM access = 0;
};

struct State {
  std::string folder;
  std::array<Hive, 2> hives{Hive{"current_user.reg", HKEY_CURRENT_USER, {}, {}},
                            Hive{"local_machine.reg", HKEY_LOCAL_MACHINE, {}, {}}};
  std::unordered_map<std::uintptr_t, OpenKey> keys;
};

State& state() {
  static State instance;
  return instance;
}

std::string FolderFromEnvironment() {
  if (const char* dir = std::getenv("VANTOR_REGISTRY_DIR"); dir && *dir) return dir;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) {
    return std::string(config) + "/vantor";
  }
  const char* home = std::getenv("HOME");
  if (!(home && *home)) {
    const passwd* user = ::getpwuid(::getuid());
    home = user ? user->pw_dir : nullptr;
  }
  return std::string(home && *home ? home : ".") + "/.config/vantor";
}

std::string HivePath(const Hive& hive) { return state().folder + "/" + hive.fileName; }

// Reads the file as it is now. A damaged one gives what precedes the damage.
void Load(Hive& hive) {
  const std::string path = HivePath(hive);
  vt::registry_detail::HiveRead read = vt::registry_detail::ReadHive(path);
  hive.root = std::move(read.root);
  hive.stamp = read.stamp;
  hive.loaded = true;
  hive.damaged = read.damaged;
  if (hive.damaged) {
    vt::Warn(
        "the settings file %s is damaged (%s); the settings before the damage are used, and the file "
        "is kept aside at the next change",
        path.c_str(), read.problem.c_str());
  }
}

// The hive of the folder named now; the folder is looked up again at every call.
Hive& HiveAt(std::size_t index) {
  State& s = state();
  std::string folder = FolderFromEnvironment();
  if (folder != s.folder) {
    s.folder = std::move(folder);
    for (Hive& hive : s.hives) hive.loaded = false;
  }
  return s.hives[index];
}

// The hive as its file is now: a changed file is read again.
Hive& Current(std::size_t index) {
  Hive& hive = HiveAt(index);
  if (!hive.loaded || StampOf(HivePath(hive)) != hive.stamp) Load(hive);
  return hive;
}

LONG WriteFailed(Hive& hive, const std::string& path, LONG error, const std::string& reason) {
  hive.loaded = false;  // the tree may hold a change the file does not
  vt::Warn("cannot save settings to %s: %s", path.c_str(), reason.c_str());
  return error;
}

// Writes the changed tree, in the writer's turn.
LONG Commit(Hive& hive, const std::string& path) {
  const std::string text = vt::registry_detail::Serialize(hive.root);
  if (text.size() > kMaxHiveBytes) {
    return WriteFailed(
        hive, path, ERROR_NOT_ENOUGH_QUOTA,
        "the settings would grow past the " + std::to_string(kMaxHiveBytes >> 20) + " MiB a hive may hold");
  }
  const vt::registry_detail::WriteOutcome outcome = vt::registry_detail::WriteHive(path, text, hive.damaged);
  if (outcome.error != ERROR_SUCCESS) return WriteFailed(hive, path, outcome.error, outcome.reason);
  if (!outcome.keptAs.empty()) {
    vt::Warn("the damaged settings file %s is kept as %s", path.c_str(), outcome.keptAs.c_str());
  }
  hive.damaged = false;
  hive.stamp = StampOf(path);
  return ERROR_SUCCESS;
}

REGSAM EffectiveAccess(REGSAM access) {
  constexpr REGSAM kGenericRead = 0x80000000u;
  constexpr REGSAM kGenericWrite = 0x40000000u;
  constexpr REGSAM kGenericAll = 0x10000000u;
  constexpr REGSAM kMaximumAllowed = 0x02000000u;
  if (access & (kGenericAll | kMaximumAllowed)) access |= KEY_ALL_ACCESS;
  if (access & kGenericRead) access |= KEY_READ;
  if (access & kGenericWrite) access |= KEY_WRITE;
  return access;
}

bool Allows(REGSAM access, REGSAM needed) { return (access & needed) == needed; }

// The hive, path and rights a handle stands for.
LONG Resolve(HKEY key, OpenKey& out) {
  State& s = state();
  for (std::size_t i = 0; i < s.hives.size(); ++i) {
    if (key == s.hives[i].predefined) {
      out = OpenKey{i, {}, KEY_ALL_ACCESS};
      return ERROR_SUCCESS;
    }
  }
  const auto found = s.keys.find(reinterpret_cast<std::uintptr_t>(key));
  if (found == s.keys.end()) return ERROR_INVALID_HANDLE;
  out = found->second;
  return ERROR_SUCCESS;
}

// "A\\B\\C" as its parts; empty parts (doubled or trailing separators) are skipped.
std::vector<std::string> SplitSubKey(LPCSTR subKey) {
  std::vector<std::string> parts;
  if (subKey == nullptr) return parts;
  std::string part;
  for (const char* c = subKey;; ++c) {
    if (*c == '\\' || *c == '\0') {
      if (!part.empty()) parts.push_back(std::move(part));
      part.clear();
      if (*c == '\0') break;
    } else {
      part += *c;
    }
  }
  return parts;
}

Key* Walk(Key& root, const std::vector<std::string>& path) {
  Key* key = &root;
  for (const std::string& part : path) {
    key = key->FindSubkey(part);
    if (key == nullptr) return nullptr;
  }
  return key;
}

HKEY NewKeyHandle(OpenKey key) {
  const std::uintptr_t value = vt::system::NewHandleValue(vt::system::HandleKind::Key);
  state().keys.emplace(value, std::move(key));
  return reinterpret_cast<HKEY>(value);
}

std::vector<std::string> Joined(const std::vector<std::string>& base, const std::vector<std::string>& more) {
  std::vector<std::string> path = base;
  path.insert(path.end(), more.begin(), more.end());
  return path;
}

// Finds the key of an open handle, after checking its rights.
struct Target {
  Hive* hive = nullptr;
  Key* key = nullptr;
  OpenKey open;
};

LONG Locate(HKEY handle, REGSAM needed, Target& target) {
  const LONG resolved = Resolve(handle, target.open);
  if (resolved != ERROR_SUCCESS) return resolved;
  if (!Allows(target.open.access, needed)) return ERROR_ACCESS_DENIED;
  target.hive = &Current(target.open.hive);
  target.key = Walk(target.hive->root, target.open.path);
  return target.key ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

// What a change answers when there was nothing to change (and so nothing to write).
constexpr LONG kUnchanged = -1;

// Changes the key of a handle: in the hive's writer turn, to the tree as the file holds it now, then
// writes it. change(key) answers ERROR_SUCCESS when it changed the key, kUnchanged, or the error
// that stopped it before it changed anything.
template <typename Change>
LONG Modify(HKEY handle, REGSAM needed, Change&& change) {
  OpenKey open;
  const LONG resolved = Resolve(handle, open);
  if (resolved != ERROR_SUCCESS) return resolved;
  if (!Allows(open.access, needed)) return ERROR_ACCESS_DENIED;
  Hive& hive = HiveAt(open.hive);
  const std::string path = HivePath(hive);
  const vt::registry_detail::WriterTurn turn(path);
  if (turn.error() != ERROR_SUCCESS) return WriteFailed(hive, path, turn.error(), turn.reason());
  Load(hive);  // another writer may have changed the file since it was read here
  Key* key = Walk(hive.root, open.path);
  if (key == nullptr) return ERROR_KEY_DELETED;
  const LONG changed = change(*key);
  if (changed == kUnchanged) return ERROR_SUCCESS;
  if (changed != ERROR_SUCCESS) return changed;
  return Commit(hive, path);
}

// Win32 data-out rules: no buffer asks for the size; a small buffer gets ERROR_MORE_DATA and
// the size it needs.
LONG CopyDataOut(const std::string& data, LPBYTE out, LPDWORD outSize) {
  const auto needed = static_cast<DWORD>(data.size());
  if (out == nullptr) {
    if (outSize) *outSize = needed;
    return ERROR_SUCCESS;
  }
  if (outSize == nullptr) return ERROR_INVALID_PARAMETER;
  const DWORD room = *outSize;
  *outSize = needed;
  if (room < needed) return ERROR_MORE_DATA;
  if (needed) std::memcpy(out, data.data(), needed);
  return ERROR_SUCCESS;
}

// A name into a character buffer of *size characters (terminator included); on success *size
// becomes the length without the terminator.
LONG CopyNameOut(const std::string& name, LPSTR out, DWORD* size) {
  if (out == nullptr || size == nullptr) return ERROR_INVALID_PARAMETER;
  if (name.size() + 1 > *size) return ERROR_MORE_DATA;
  std::memcpy(out, name.c_str(), name.size() + 1);
  *size = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

}  // namespace

namespace vt::registry {

std::string HiveFolder() { return FolderFromEnvironment(); }

std::string HiveFile(HKEY hive) {
  for (const Hive& h : state().hives) {
    if (h.predefined == hive) return HiveFolder() + "/" + h.fileName;
  }
  return {};
}

void ForgetCache() {
  for (Hive& hive : state().hives) hive.loaded = false;
}

void Reset() {
  state().keys.clear();
  ForgetCache();
}

}  // namespace vt::registry

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD /*options*/, REGSAM access, PHKEY result) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  Target base;
  const LONG located = Locate(key, 0, base);
  if (located != ERROR_SUCCESS) return located;
  std::vector<std::string> path = Joined(base.open.path, SplitSubKey(subKey));
  if (Walk(base.hive->root, path) == nullptr) return ERROR_FILE_NOT_FOUND;
  *result = NewKeyHandle(OpenKey{base.open.hive, std::move(path), EffectiveAccess(access)});
  return ERROR_SUCCESS;
}

LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD /*reserved*/, LPSTR /*className*/,
                     DWORD /*options*/, REGSAM access, void* /*security*/, PHKEY result,
                     LPDWORD disposition) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  Target base;
  const LONG located = Locate(key, 0, base);
  if (located != ERROR_SUCCESS) return located;
  const std::vector<std::string> parts = SplitSubKey(subKey);
  std::vector<std::string> path = Joined(base.open.path, parts);
  if (path.size() > kMaxDepth) return ERROR_INVALID_PARAMETER;
  bool created = false;
  if (Walk(base.hive->root, path) == nullptr) {
    if (!Allows(base.open.access, KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
    const LONG written = Modify(key, KEY_CREATE_SUB_KEY, [&](Key& start) {
      Key* node = &start;
      for (const std::string& part : parts) {
        Key* next = node->FindSubkey(part);
        if (next == nullptr) {
          next = &node->AddSubkey(part);
          created = true;
        }
        node = next;
      }
      return created ? ERROR_SUCCESS : kUnchanged;
    });
    if (written != ERROR_SUCCESS) return written;
  }
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *result = NewKeyHandle(OpenKey{base.open.hive, std::move(path), EffectiveAccess(access)});
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  State& s = state();
  for (const Hive& hive : s.hives) {
    if (key == hive.predefined) return ERROR_SUCCESS;
  }
  return s.keys.erase(reinterpret_cast<std::uintptr_t>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD /*reserved*/, LPDWORD type, LPBYTE data,
                      LPDWORD dataSize) {
  Target target;
  const LONG located = Locate(key, KEY_QUERY_VALUE, target);
  if (located != ERROR_SUCCESS) return located;
  const Value* value = target.key->FindValue(valueName ? valueName : "");
  if (value == nullptr) return ERROR_FILE_NOT_FOUND;
  if (type) *type = value->type;
  return CopyDataOut(value->data, data, dataSize);
}

LONG RegSetValueExA(HKEY key, LPCSTR valueName, DWORD /*reserved*/, DWORD type, const BYTE* data,
                    DWORD dataSize) {
  if (data == nullptr && dataSize != 0) return ERROR_INVALID_PARAMETER;
  std::string bytes = data ? std::string(reinterpret_cast<const char*>(data), dataSize) : std::string();
  // A string always keeps its terminator, so that readers can rely on it.
  if (type == REG_SZ && (bytes.empty() || bytes.back() != '\0')) bytes += '\0';
  return Modify(key, KEY_SET_VALUE, [&](Key& target) {
    target.SetValue(valueName ? valueName : "", type, std::move(bytes));
    return ERROR_SUCCESS;
  });
}

LONG RegDeleteValueA(HKEY key, LPCSTR valueName) {
  // Nothing to delete needs no writer's turn (which would make the hive's folder).
  Target current;
  const LONG located = Locate(key, KEY_SET_VALUE, current);
  if (located != ERROR_SUCCESS) return located;
  if (current.key->FindValue(valueName ? valueName : "") == nullptr) return ERROR_FILE_NOT_FOUND;
  return Modify(key, KEY_SET_VALUE, [&](Key& target) {
    return target.RemoveValue(valueName ? valueName : "") ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  });
}

LONG RegDeleteKeyA(HKEY key, LPCSTR subKey) {
  const std::vector<std::string> parts = SplitSubKey(subKey);
  if (parts.empty()) return ERROR_INVALID_PARAMETER;
  Target target;
  const LONG located = Locate(key, 0, target);
  if (located != ERROR_SUCCESS) return located;
  if (!(target.open.access & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY))) return ERROR_ACCESS_DENIED;
  const std::vector<std::string> parentPath(parts.begin(), parts.end() - 1);
  Key* parentNow = Walk(*target.key, parentPath);
  if (parentNow == nullptr || parentNow->FindSubkey(parts.back()) == nullptr) return ERROR_FILE_NOT_FOUND;
  return Modify(key, 0, [&](Key& base) {
    Key* parent = Walk(base, parentPath);
    Key* victim = parent ? parent->FindSubkey(parts.back()) : nullptr;
    if (victim == nullptr) return ERROR_FILE_NOT_FOUND;
    if (!victim->subkeys.empty()) return ERROR_ACCESS_DENIED;  // only a leaf key can go
    parent->RemoveSubkey(parts.back());
    return ERROR_SUCCESS;
  });
}

LONG RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD /*reserved*/,
                   LPSTR className, LPDWORD classSize, void* lastWriteTime) {
  Target target;
  const LONG located = Locate(key, KEY_ENUMERATE_SUB_KEYS, target);
  if (located != ERROR_SUCCESS) return located;
  if (index >= target.key->subkeys.size()) return ERROR_NO_MORE_ITEMS;
  const LONG copied = CopyNameOut(target.key->subkeys[index].name, name, nameSize);
  if (copied != ERROR_SUCCESS) return copied;
  if (className && classSize && *classSize > 0) className[0] = '\0';
  if (classSize) *classSize = 0;
  if (lastWriteTime) std::memset(lastWriteTime, 0, 8);  // the 64-bit file time; not kept
  return ERROR_SUCCESS;
}

LONG RegEnumKeyA(HKEY key, DWORD index, LPSTR name, DWORD nameSize) {
  return RegEnumKeyExA(key, index, name, &nameSize, nullptr, nullptr, nullptr, nullptr);
}

LONG RegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD /*reserved*/,
                   LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  Target target;
  const LONG located = Locate(key, KEY_QUERY_VALUE, target);
  if (located != ERROR_SUCCESS) return located;
  if (index >= target.key->values.size()) return ERROR_NO_MORE_ITEMS;
  const Value& value = target.key->values[index];
  const LONG copied = CopyNameOut(value.name, name, nameSize);
  if (copied != ERROR_SUCCESS) return copied;
  if (type) *type = value.type;
  return CopyDataOut(value.data, data, dataSize);
}
