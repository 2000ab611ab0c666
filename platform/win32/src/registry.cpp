// The registry: key handles over the hive files of registry_hive.cpp.
//
// A key handle names its hive and its path, not a node of the tree, because the tree is read
// again whenever the hive file changed; a key removed meanwhile answers ERROR_KEY_DELETED. Every
// change is made to a copy of the tree and kept only once the file has been written, so that
// memory and file never disagree.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "registry_hive.h"
#include "system_internal.h"
#include "vantor/registry.h"

namespace {

using vt::registry_detail::Key;
using vt::registry_detail::Value;

// What tells that a hive file changed: a write replaces the file, so the inode changes as well.
struct FileStamp {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long mtimeNs = 0;
  bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const struct stat& info) {
  return FileStamp{true, info.st_dev, info.st_ino, info.st_size,
                   static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec};
}

FileStamp StampOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return FileStamp{};
  return StampOf(info);
}

struct Hive {
  const char* fileName;
  HKEY predefined;
  Key root;
  FileStamp stamp;
  bool loaded = false;
  bool damaged = false;  // the file could not be read; it is moved aside at the next write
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

// Reads the file as it is now; anything but a good hive reads as an empty one.
void Load(Hive& hive) {
  hive.root = Key{};
  hive.stamp = FileStamp{};
  hive.loaded = true;
  hive.damaged = false;
  const std::string path = HivePath(hive);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    hive.damaged = errno != ENOENT;
    if (hive.damaged) hive.stamp = StampOf(path);
    return;
  }
  struct stat info {};
  std::string text;
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (ok) {
    hive.stamp = StampOf(info);
    char buffer[16384];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ok = n == 0;
        break;
      }
      text.append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  auto root = ok ? vt::registry_detail::Parse(text) : std::nullopt;
  if (root) {
    hive.root = std::move(*root);
  } else {
    hive.damaged = true;
  }
}

// The hive as its file is now: the folder is looked up again and a changed file is read again.
Hive& Current(std::size_t index) {
  State& s = state();
  std::string folder = FolderFromEnvironment();
  if (folder != s.folder) {
    s.folder = std::move(folder);
    for (Hive& hive : s.hives) hive.loaded = false;
  }
  Hive& hive = s.hives[index];
  if (!hive.loaded || StampOf(HivePath(hive)) != hive.stamp) Load(hive);
  return hive;
}

// Writes the changed tree; only a written tree replaces the one in memory.
LONG Commit(Hive& hive, Key root) {
  const std::string path = HivePath(hive);
  const std::string keepAside = hive.damaged ? path + ".damaged" : std::string();
  const LONG result =
      vt::registry_detail::WriteFileAtomically(path, vt::registry_detail::Serialize(root), keepAside);
  if (result != ERROR_SUCCESS) return result;
  hive.root = std::move(root);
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
  const bool exists = Walk(base.hive->root, path) != nullptr;
  if (!exists) {
    if (!Allows(base.open.access, KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
    Key root = base.hive->root;
    Key* node = Walk(root, base.open.path);
    for (const std::string& part : parts) node = &node->AddSubkey(part);
    const LONG written = Commit(*base.hive, std::move(root));
    if (written != ERROR_SUCCESS) return written;
  }
  if (disposition) *disposition = exists ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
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
  Target target;
  const LONG located = Locate(key, KEY_SET_VALUE, target);
  if (located != ERROR_SUCCESS) return located;
  std::string bytes = data ? std::string(reinterpret_cast<const char*>(data), dataSize) : std::string();
  // A string always keeps its terminator, so that readers can rely on it.
  if (type == REG_SZ && (bytes.empty() || bytes.back() != '\0')) bytes += '\0';
  Key root = target.hive->root;
  Walk(root, target.open.path)->SetValue(valueName ? valueName : "", type, std::move(bytes));
  return Commit(*target.hive, std::move(root));
}

LONG RegDeleteValueA(HKEY key, LPCSTR valueName) {
  Target target;
  const LONG located = Locate(key, KEY_SET_VALUE, target);
  if (located != ERROR_SUCCESS) return located;
  Key root = target.hive->root;
  if (!Walk(root, target.open.path)->RemoveValue(valueName ? valueName : "")) return ERROR_FILE_NOT_FOUND;
  return Commit(*target.hive, std::move(root));
}

LONG RegDeleteKeyA(HKEY key, LPCSTR subKey) {
  const std::vector<std::string> parts = SplitSubKey(subKey);
  if (parts.empty()) return ERROR_INVALID_PARAMETER;
  Target target;
  const LONG located = Locate(key, 0, target);
  if (located != ERROR_SUCCESS) return located;
  if (!(target.open.access & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY))) return ERROR_ACCESS_DENIED;
  Key root = target.hive->root;
  const std::vector<std::string> path = Joined(target.open.path, parts);
  const std::vector<std::string> parentPath(path.begin(), path.end() - 1);
  Key* parent = Walk(root, parentPath);
  Key* victim = parent ? parent->FindSubkey(path.back()) : nullptr;
  if (victim == nullptr) return ERROR_FILE_NOT_FOUND;
  if (!victim->subkeys.empty()) return ERROR_ACCESS_DENIED;  // only a leaf key can go
  parent->RemoveSubkey(path.back());
  return Commit(*target.hive, std::move(root));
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
