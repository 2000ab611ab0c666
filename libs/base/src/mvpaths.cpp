/*
 * Path helpers that accept both slash kinds and treat a null or empty path as a case of its own.
 */
#include "vantor/mvpaths.h"

#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "vantor/platform.h"

bool IsRelativePath(const char* path) {
  if (!path || !*path) return true;
  if (path[0] == '\\' || path[0] == '/') return false;
  // A drive letter is enough to count as not relative, so "C:a.txt" gives false too.
  return !(std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':');
}

MvString ExtractDirectory(const char* path) {
  if (!path) return MvString();
  const std::string text = path;
  const std::size_t last = text.find_last_of("\\/");
  if (last == std::string::npos) return MvString();
  // The separator stays on, so a file name can be appended directly: "C:\a\b.txt" gives "C:\a\".
  return MvString(text.substr(0, last + 1).c_str());
}

bool MakeDirectory(const char* path) {
  if (!path || !*path) return false;
  const std::filesystem::path folder = vt::NativePath(path);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // Asks for the folder itself because create_directories also returns false when it already
  // existed.
  return std::filesystem::is_directory(folder, ec);
}

MvString GetModuleFileNameA(HINSTANCE module) {
  std::vector<char> buffer(MAX_PATH);
  for (;;) {
    const DWORD size = static_cast<DWORD>(buffer.size());
    const DWORD length = GetModuleFileNameA(module, buffer.data(), size);
    if (length == 0) return MvString();
    // A length equal to the buffer size means the name was truncated.
    if (length < size) return MvString(std::string(buffer.data(), length).c_str());
    if (buffer.size() >= (1u << 20)) return MvString();  // no file name is that long
    buffer.resize(buffer.size() * 2);  // cut off: try again with room to spare
  }
}
