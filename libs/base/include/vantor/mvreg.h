// Registry keys. A key object names a key (a root key and a path below it) and opens it for each
// operation, so it holds no handle, can be copied freely, and a key that does not exist yet is no
// error: reads from it fail, and MvReg's first write creates it (with its parents).
#pragma once

#include <string>

#include "vantor/cstring.h"
#include "vantor/win32.h"

// Read-only access.
class MvConstReg {
 public:
  MvConstReg() = default;  // names no key: every read fails
  // The key path (backslashes between names) below root; nothing is opened yet.
  MvConstReg(HKEY root, const char* path);
  // The subkey below parent's key.
  MvConstReg(const MvConstReg& parent, const char* subkey);

  // True when the key exists and can be read.
  bool IsOpen() const;

  // A string value (REG_SZ). False when the key or value is missing or the value is not a string;
  // value is then left as it was.
  bool Get(const char* name, CString& value) const;
  // A 32-bit value (REG_DWORD of four bytes). False, and value untouched, otherwise.
  bool Get(const char* name, unsigned long& value) const;

  // Makes child the index-th subkey of this key (0 first). False when there is no such subkey;
  // child is then left as it was.
  bool EnumKey(MvConstReg& child, int index) const;

  HKEY Root() const { return root_; }
  const std::string& Path() const { return path_; }

 protected:
  HKEY root_ = nullptr;
  std::string path_;
};

// Read and write access. Values that are missing, or damaged (wrong type or size), read as the
// default; GetPut then also stores the default, so that every setting a program reads can be
// found and edited in the registry.
class MvReg : public MvConstReg {
 public:
  MvReg() = default;  // names no key: reads and writes fail
  // As MvConstReg's; the key is created by the first write.
  MvReg(HKEY root, const char* path);
  MvReg(const MvReg& parent, const char* subkey);

  // value = the stored value, or def when there is none (then def is stored). True when a stored
  // value was read.
  bool GetPut(const char* name, bool& value, bool def);
  bool GetPut(const char* name, unsigned long& value, unsigned long def);

  // bool is stored as the REG_DWORD 0 or 1; unsigned long as a REG_DWORD, so a value above
  // 0xFFFFFFFF is refused (false) rather than cut. Strings as REG_SZ. False when the key cannot
  // be created or the value not written (a read-only hive, a full disk, ...); GetLastError then
  // answers the registry's error code, and the value reads as it was.
  bool Put(const char* name, bool value);
  bool Put(const char* name, unsigned long value);
  bool Put(const char* name, const char* value);

  // Removes a value; true when it is gone afterwards (else GetLastError tells why not).
  bool Delete(const char* name);
};
