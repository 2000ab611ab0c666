// Helpers shared by the registry, files, modules, resources and processes: error codes from errno,
// handle values, Win32-style string copies, opening a regular file without waiting on it, and the
// module lookups the resource code needs.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "vantor/win32.h"

struct link_map;

namespace vt::system {

// The Win32 error for an errno value; for ENOENT the path tells a missing file from a missing
// folder, as Win32 does (ERROR_FILE_NOT_FOUND against ERROR_PATH_NOT_FOUND).
DWORD ErrorFromErrno(int error, std::string_view nativePath = {});

// Opaque handle values: the top byte names the kind, so a handle of one kind never passes for
// another, and values are never reused within a process.
enum class HandleKind : std::uint8_t { Key = 1, Module = 2, Process = 3, Icon = 4, Cursor = 5 };
std::uintptr_t NewHandleValue(HandleKind kind);

// Copies text into a caller's buffer the way GetCurrentDirectoryA and GetTempPathA do: the length
// without the terminator when it fits, else the size needed including it (buffer untouched).
DWORD CopyPathOut(const std::string& text, DWORD size, LPSTR buffer);

// ASCII case-insensitive comparisons, as Win32 compares key, value, module and resource names.
// Inline, so that the hive format builds without the rest of the layer.
inline char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

inline bool LessNoCase(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(LowerAscii(a[i]));
    const auto y = static_cast<unsigned char>(LowerAscii(b[i]));
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

// A file opened with O_NONBLOCK, so that a FIFO never waits for its other end, and O_NOCTTY; only
// a regular file stays open. The errors tell the open from the fstat, as their callers answer them
// apart.
struct RegularFile {
  int fd = -1;          // the regular file, else -1 and nothing stays open
  int openError = 0;    // errno when the open failed
  int statError = 0;    // errno when the fstat failed
  struct stat info {};  // what fstat found, once it worked
};
RegularFile OpenRegular(const std::string& nativePath, int flags);

// The folder of the running program, without a trailing '/'.
std::string ExecutableDirectory();

// Loader map of a module handle (null: the executable); null for a handle that is not loaded.
const link_map* LinkMapOf(HMODULE module);
// Loader map of the object that holds the address; null when no loaded object holds it.
const link_map* LinkMapHolding(const void* address);

// Bytes as lower-case hexadecimal digits and back, as the hive and recording text forms write
// them. Inline, like the comparisons above.
inline constexpr char kHexDigits[] = "0123456789abcdef";

inline void AppendHexDigits(std::string& out, std::string_view bytes) {
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 15];
  }
}

// The value of a hexadecimal digit (either case); -1 for anything else.
inline int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// False for an odd count or a character that is no digit.
inline bool Unhex(std::string_view hex, std::string& bytes) {
  if (hex.size() % 2 != 0) return false;
  bytes.clear();
  bytes.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexDigit(hex[i]);
    const int low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes += static_cast<char>(high * 16 + low);
  }
  return true;
}

}  // namespace vt::system
