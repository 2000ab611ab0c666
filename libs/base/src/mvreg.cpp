/*
 * Reads and writes registry values below a root key and a path. The objects hold only that root
 * and path, not an open key: each operation opens the key through OpenKey, does its work and
 * closes it on return. Reads leave the key as it is, while writes create it when it is missing.
 * GetPut joins the two by storing the default when no usable value is found.
 */
#include "vantor/mvreg.h"

#include <vector>

namespace {

// An empty side adds no backslash: "A" and "B" give "A\B", while "A" and a null subkey give "A".
std::string JoinPath(const std::string& parent, const char* subkey) {
  std::string sub = subkey ? subkey : "";
  if (parent.empty()) return sub;
  if (sub.empty()) return parent;
  return parent + "\\" + sub;
}

// True for ERROR_SUCCESS; any other answer of the registry becomes the last error.
bool Succeeded(LONG result) {
  // Registry functions return their error code instead of setting it, so it is copied to where
  // GetLastError finds it.
  if (result != ERROR_SUCCESS) SetLastError(static_cast<DWORD>(result));
  return result == ERROR_SUCCESS;
}

// An open key, closed when it goes out of scope. A key that cannot be opened or made leaves the
// registry's answer as the last error.
class OpenKey {
 public:
  enum Access { Read, Write, Create };

  OpenKey(HKEY root, const std::string& path, Access access) {
    // With a null root the key stays closed and the last error is left as it was.
    if (!root) return;
    LONG result;
    if (access == Create) {
      DWORD disposition = 0;
      result = RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                               KEY_ALL_ACCESS, nullptr, &key_, &disposition);
    } else {
      result = RegOpenKeyExA(root, path.c_str(), 0, access == Read ? KEY_READ : KEY_ALL_ACCESS, &key_);
    }
    // Cleared on failure so that the destructor and operator bool see no key.
    if (!Succeeded(result)) key_ = nullptr;
  }
  ~OpenKey() {
    if (key_) RegCloseKey(key_);
  }
  // A copy would close the same handle a second time.
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;

  HKEY get() const { return key_; }
  explicit operator bool() const { return key_ != nullptr; }

 private:
  HKEY key_ = nullptr;
};

bool ReadDword(HKEY root, const std::string& path, const char* name, DWORD& out) {
  OpenKey key(root, path, OpenKey::Read);
  if (!key) return false;
  DWORD type = REG_NONE;
  DWORD data = 0;
  DWORD size = sizeof(data);
  // The value must be a REG_DWORD of exactly four bytes; otherwise out keeps its old content.
  if (RegQueryValueExA(key.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) !=
          ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof(data)) {
    return false;
  }
  out = data;
  return true;
}

// False with the registry's answer as the last error when the value could not be written.
bool WriteValue(HKEY root, const std::string& path, const char* name, DWORD type, const void* data,
                DWORD size) {
  OpenKey key(root, path, OpenKey::Create);
  if (!key) return false;
  return Succeeded(RegSetValueExA(key.get(), name, 0, type, static_cast<const BYTE*>(data), size));
}

}  // namespace

// Touches no registry key, so an object can be built for a path that does not exist yet.
MvConstReg::MvConstReg(HKEY root, const char* path) : root_(root), path_(path ? path : "") {}

MvConstReg::MvConstReg(const MvConstReg& parent, const char* subkey)
    : root_(parent.root_), path_(JoinPath(parent.path_, subkey)) {}

bool MvConstReg::IsOpen() const { return static_cast<bool>(OpenKey(root_, path_, OpenKey::Read)); }

bool MvConstReg::Get(const char* name, CString& value) const {
  OpenKey key(root_, path_, OpenKey::Read);
  if (!key) return false;
  DWORD type = REG_NONE;
  DWORD size = 0;
  // The first query passes no buffer and only learns the type and the size to allocate.
  if (RegQueryValueExA(key.get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      type != REG_SZ) {
    return false;
  }
  std::vector<char> buffer(size + 1, '\0');
  if (RegQueryValueExA(key.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()),
                       &size) != ERROR_SUCCESS ||
      type != REG_SZ) {
    return false;
  }
  // Cut to the size the second query reported, which may be smaller if the value changed in
  // between.
  buffer.resize(size);
  buffer.push_back('\0');  // a value stored without its terminator still ends here
  value = buffer.data();
  return true;
}

bool MvConstReg::Get(const char* name, unsigned long& value) const {
  DWORD data = 0;
  if (!ReadDword(root_, path_, name, data)) return false;
  value = data;
  return true;
}

// Callers can count index up from 0 until this returns false; child then stands for the subkey's
// full path, not just its name.
bool MvConstReg::EnumKey(MvConstReg& child, int index) const {
  if (index < 0) return false;
  OpenKey key(root_, path_, OpenKey::Read);
  if (!key) return false;
  // A registry key name has at most 255 characters, which leaves one byte for the terminator.
  char name[256];
  DWORD size = sizeof(name);
  if (RegEnumKeyExA(key.get(), static_cast<DWORD>(index), name, &size, nullptr, nullptr, nullptr,
                    nullptr) != ERROR_SUCCESS) {
    return false;
  }
  child = MvConstReg(*this, name);
  return true;
}

MvReg::MvReg(HKEY root, const char* path) : MvConstReg(root, path) {}

MvReg::MvReg(const MvReg& parent, const char* subkey) : MvConstReg(parent, subkey) {}

bool MvReg::GetPut(const char* name, bool& value, bool def) {
  unsigned long stored = 0;
  if (Get(name, stored)) {
    value = stored != 0;
    return true;
  }
  // The default is stored as well, so the next call can find it. The return value tells whether a
  // value was already there, not whether the store worked.
  value = def;
  Put(name, def);
  return false;
}

bool MvReg::GetPut(const char* name, unsigned long& value, unsigned long def) {
  // A value of another type counts as missing too and is replaced by def.
  if (Get(name, value)) return true;
  value = def;
  Put(name, def);
  return false;
}

// The ul suffix selects the unsigned long overload; a bool argument would call this method again.
bool MvReg::Put(const char* name, bool value) { return Put(name, value ? 1ul : 0ul); }

bool MvReg::Put(const char* name, unsigned long value) {
  // Where unsigned long has 64 bits, the cast below would turn 0x100000000 into 0.
  if (value > 0xFFFFFFFFul) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  const DWORD data = static_cast<DWORD>(value);
  return WriteValue(root_, path_, name, REG_DWORD, &data, sizeof(data));
}

bool MvReg::Put(const char* name, const char* value) {
  const std::string text = value ? value : "";
  // The stored size counts the terminating zero, so an empty text takes one byte.
  return WriteValue(root_, path_, name, REG_SZ, text.c_str(), static_cast<DWORD>(text.size() + 1));
}

bool MvReg::Delete(const char* name) {
  // Needed first because opening a missing key for writing fails, which would be reported as
  // false.
  if (!IsOpen()) return true;  // no key, so no value
  OpenKey key(root_, path_, OpenKey::Write);
  if (!key) return false;
  const LONG result = RegDeleteValueA(key.get(), name);
  return result == ERROR_FILE_NOT_FOUND || Succeeded(result);  // no such value: nothing to delete
}
