// The registry's data: a tree of keys with named values, kept per hive in one text file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vantor/win32.h"

namespace vt::registry_detail {

struct Value {
  std::string name;
  DWORD type = REG_NONE;
  std::string data;  // raw bytes; a REG_SZ keeps its terminating NUL
};

// Names keep the case they were created with and compare without case. Subkeys stay sorted by
// name (so enumeration indexes are stable); values keep the order they were first set in.
struct Key {
  std::string name;
  std::vector<Value> values;
  std::vector<Key> subkeys;

  Key* FindSubkey(std::string_view subName);
  Key& AddSubkey(std::string_view subName);  // the existing one when there is one
  bool RemoveSubkey(std::string_view subName);
  Value* FindValue(std::string_view valueName);
  void SetValue(std::string_view valueName, DWORD type, std::string data);
  bool RemoveValue(std::string_view valueName);
};

// Text form of a hive. Parse answers nothing for anything but a complete, well-formed text.
std::string Serialize(const Key& root);
std::optional<Key> Parse(std::string_view text);

// Writes content to path atomically: a temporary file in the same folder, flushed to disk, then
// renamed over the target. keepAside, when set, is where the old file is moved first. Answers
// ERROR_SUCCESS or the Win32 error; on failure the old file is untouched.
LONG WriteFileAtomically(const std::string& path, const std::string& content,
                         const std::string& keepAside = {});

}  // namespace vt::registry_detail
