// The registry's data: a tree of keys with named values, and the text form a hive file holds.
// Nothing here touches a file, so the fuzzer and the tests can build it alone.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "vantor/win32.h"

namespace vt::registry_detail {

// The bounds of a hive. Settings never come near them; a file past them is damage (or hostile),
// and a change that would pass them is refused.
constexpr std::size_t kMaxDepth = 512;            // levels of keys below the root
constexpr std::size_t kMaxHiveBytes = 16u << 20;  // the text of one hive

struct Value {
  std::string name;
  DWORD type = REG_NONE;
  std::string data;  // raw bytes; a REG_SZ keeps its terminating NUL
};

// Names keep the case they were created with and compare without case. Subkeys stay sorted by
// name (so enumeration indexes are stable); values keep the order they were first set in.
// Copying and destroying walk the tree without recursion, so a deep tree costs no stack.
struct Key {
  std::string name;
  std::vector<Value> values;
  std::vector<Key> subkeys;

  Key() = default;
  Key(const Key& other);
  Key(Key&& other) noexcept = default;
  Key& operator=(const Key& other);
  Key& operator=(Key&& other) noexcept = default;
  ~Key();

  Key* FindSubkey(std::string_view subName);
  Key& AddSubkey(std::string_view subName);  // the existing one when there is one
  bool RemoveSubkey(std::string_view subName);
  Value* FindValue(std::string_view valueName);
  void SetValue(std::string_view valueName, DWORD type, std::string data);
  bool RemoveValue(std::string_view valueName);
};

// The text form, as written now (each key line gives its depth and its own name, so the text
// grows with the tree, not with its depth squared).
std::string Serialize(const Key& root);

// What a text holds. Both written forms are read (the first one gave every key its full path).
// A damaged text keeps what it holds up to its first damage: the lines before it are read, the
// damaged line and everything after it are not. A text past kMaxHiveBytes is not read at all.
struct ParseResult {
  Key root;
  bool complete = false;  // a whole, well-formed hive
  std::size_t line = 0;   // the first damaged line (1 is the first line); 0 when complete
  std::string problem;    // what is wrong there; empty when complete
};
ParseResult Parse(std::string_view text);

}  // namespace vt::registry_detail
