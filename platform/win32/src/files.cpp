// Files and paths over POSIX calls, and the small helpers the other system parts share.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "system_internal.h"
#include "vantor/platform.h"

namespace vt::system {

namespace {

// Trailing slashes are dropped first, so "/a/b/" asks about "/a" and not "/a/b". A name directly
// under the root, such as "/x", has "/" as its parent. stat follows links, so a link to a folder
// counts as one.
bool ParentExists(std::string_view nativePath) {
  std::string path(nativePath);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return true;  // the current folder
  const std::string parent = slash == 0 ? "/" : path.substr(0, slash);
  struct stat info {};
  return ::stat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

// ENOENT alone can't tell a missing file from a missing folder, so the parent is looked up after
// the failure: for "/tmp/none/x" without "/tmp/none" the answer is ERROR_PATH_NOT_FOUND. With no
// path given it is ERROR_FILE_NOT_FOUND.
DWORD ErrorFromErrno(int error, std::string_view nativePath) {
  switch (error) {
    case 0:
      return ERROR_SUCCESS;
    case ENOENT:
      return nativePath.empty() || ParentExists(nativePath) ? ERROR_FILE_NOT_FOUND
                                                            : ERROR_PATH_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EBUSY:
      return ERROR_ACCESS_DENIED;
    case EEXIST:
      return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // past the process's file size limit: no room, as far as the writer can tell
      return ERROR_DISK_FULL;
    case EBADF:
      return ERROR_INVALID_HANDLE;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    default:
      return ERROR_GEN_FAILURE;
  }
}

// The kind fills the top 8 bits and the serial starts at bit 4, leaving the low four bits clear.
// With 64-bit values, kind 2 and serial 3 give 0x0200000000000030. Serials start at 1, so even a
// kind of 0 gives a nonzero value, and the atomic count keeps threads from drawing the same one.
std::uintptr_t NewHandleValue(HandleKind kind) {
  static std::atomic<std::uintptr_t> counter{0};
  constexpr int kindShift = sizeof(std::uintptr_t) * 8 - 8;
  const std::uintptr_t serial = ++counter;
  return (static_cast<std::uintptr_t>(kind) << kindShift) | (serial << 4);
}

// The result has two meanings: the length without the terminator once copied, or the size needed
// with it when nothing was written. "/tmp/" with size 6 is copied and returns 5; with size 5 it
// returns 6 and the buffer stays untouched.
DWORD CopyPathOut(const std::string& text, DWORD size, LPSTR buffer) {
  if (buffer == nullptr || text.size() + 1 > size) return static_cast<DWORD>(text.size() + 1);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}

RegularFile OpenRegular(const std::string& nativePath, int flags) {
  RegularFile file;
  // O_NONBLOCK keeps the open from waiting on a pipe with no writer, and O_NOCTTY keeps a terminal
  // from becoming the process's own.
  const int fd = ::open(nativePath.c_str(), flags | O_NONBLOCK | O_NOCTTY, 0666);
  if (fd < 0) {
    file.openError = errno;
    return file;
  }
  // Asking the descriptor, not the path, judges the very file that was opened. Only a regular file
  // leaves here open, and the caller then owns fd, still non-blocking.
  if (::fstat(fd, &file.info) != 0) file.statError = errno;
  if (file.statError == 0 && S_ISREG(file.info.st_mode)) {
    file.fd = fd;
  } else {
    ::close(fd);
  }
  return file;
}

std::string ExecutableDirectory() {
  std::string path = ExecutablePath();
  const std::size_t slash = path.rfind('/');
  // An empty path from a failed ExecutablePath also ends here, giving the current folder.
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace vt::system

namespace vt {

// "C:\data\x" becomes "/data/x", while "C:x" becomes "x", relative to the current folder.
std::string NativePath(std::string_view path) {
  std::string native(path);
  for (char& c : native) {
    if (c == '\\') c = '/';
  }
  // "C:/x" is absolute from the root; the drive letter means nothing here.
  const bool drive = native.size() >= 2 && native[1] == ':' &&
                     ((native[0] >= 'A' && native[0] <= 'Z') || (native[0] >= 'a' && native[0] <= 'z'));
  if (drive) {
    native.erase(0, 2);
    // A bare "C:" would otherwise leave an empty path, which POSIX calls refuse.
    if (native.empty()) native.push_back('/');
  }
  return native;
}

namespace {

// The open flags of an fopen mode ("r", "w", "a", then any of "+", "b", "x", "e"); false for
// a mode fopen refuses.
bool OpenFlags(const char* mode, int& flags) {
  switch (mode[0]) {
    case 'r':
      flags = O_RDONLY;
      break;
    case 'w':
      flags = O_WRONLY | O_CREAT | O_TRUNC;
      break;
    case 'a':
      flags = O_WRONLY | O_CREAT | O_APPEND;
      break;
    default:
      return false;
  }
  // Letters after a comma belong to a suffix such as ",ccs=" and must not be read as flags.
  for (const char* c = mode + 1; *c != '\0' && *c != ','; ++c) {
    // Only the access bits change: "w+" keeps O_CREAT and O_TRUNC, and "r+" still needs an
    // existing file.
    if (*c == '+') flags = (flags & ~O_ACCMODE) | O_RDWR;
    if (*c == 'x') flags |= O_EXCL;
    if (*c == 'e') flags |= O_CLOEXEC;
  }
  return true;
}

}  // namespace

// Opening goes through OpenRegular because plain fopen accepts a folder for reading. Failures
// return null with errno set.
std::FILE* OpenFile(const char* path, const char* mode) {
  int flags = 0;
  if (path == nullptr || mode == nullptr || !OpenFlags(mode, flags)) {
    errno = EINVAL;
    return nullptr;
  }
  // Links are followed, as fopen follows them.
  const system::RegularFile opened = system::OpenRegular(NativePath(path), flags);
  if (opened.fd < 0) {
    errno = opened.openError != 0 ? opened.openError : S_ISDIR(opened.info.st_mode) ? EISDIR : EINVAL;
    return nullptr;
  }
  // Non-blocking mode served only the open; the stream gets an ordinary blocking descriptor.
  const int fd = opened.fd;
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // fdopen neither creates nor truncates, so the flags above must already have done so. On success
  // the stream owns fd, and fclose closes it.
  std::FILE* file = ::fdopen(fd, mode);
  if (file == nullptr) {
    // close may overwrite errno, so the reason is kept across it.
    const int error = errno;
    ::close(fd);
    errno = error;
  }
  return file;
}

std::string ExecutablePath() {
  std::array<char, 4096> buffer{};
  // readlink writes no terminator, so the string is built from the returned length.
  const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return {};
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

}  // namespace vt

namespace {

// Fails the call with the error of the last POSIX call on path.
BOOL FailFromErrno(const std::string& nativePath) {
  // errno is passed by value before ErrorFromErrno calls stat, which could change it.
  SetLastError(vt::system::ErrorFromErrno(errno, nativePath));
  return FALSE;
}

// lstat looks at the link itself, so a dangling link still counts as an existing name.
bool Exists(const std::string& nativePath) {
  struct stat info {};
  return ::lstat(nativePath.c_str(), &info) == 0;
}

// Copies a regular file's bytes and permission bits; to is replaced.
bool CopyRegularFile(const std::string& from, const std::string& to) {
  std::error_code error;
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
  // Callers report through FailFromErrno, which reads errno, so the library's error is put there.
  if (error) errno = error.value();
  return !error;
}

}  // namespace

DWORD GetFileAttributesA(LPCSTR path) {
  if (path == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_FILE_ATTRIBUTES;
  }
  const std::string native = vt::NativePath(path);
  struct stat info {};
  if (::stat(native.c_str(), &info) != 0) {
    // Called for the last error only: its FALSE is 0, not the failure value of this function.
    FailFromErrno(native);
    return INVALID_FILE_ATTRIBUTES;
  }
  return S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

BOOL CreateDirectoryA(LPCSTR path, void* /*security*/) {
  if (path == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string native = vt::NativePath(path);
  if (::mkdir(native.c_str(), 0777) != 0) {
    // A missing parent is a missing path for CreateDirectory, whatever the last part is.
    SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : vt::system::ErrorFromErrno(errno, native));
    return FALSE;
  }
  return TRUE;
}

BOOL RemoveDirectoryA(LPCSTR path) {
  if (path == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string native = vt::NativePath(path);
  if (::rmdir(native.c_str()) != 0) {
    if (errno == EEXIST) errno = ENOTEMPTY;  // POSIX allows either for a folder with contents
    return FailFromErrno(native);
  }
  return TRUE;
}

BOOL DeleteFileA(LPCSTR path) {
  if (path == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string native = vt::NativePath(path);
  // A link is removed, not what it points to. A folder is refused and reported as
  // ERROR_ACCESS_DENIED.
  if (::unlink(native.c_str()) != 0) return FailFromErrno(native);
  return TRUE;
}

BOOL MoveFileA(LPCSTR from, LPCSTR to) {
  if (from == nullptr || to == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string source = vt::NativePath(from);
  const std::string target = vt::NativePath(to);
  // Checked apart so that a missing source is judged by its own path; later rename errors are
  // judged by the target's.
  if (!Exists(source)) {
    errno = ENOENT;
    return FailFromErrno(source);
  }
  // MoveFile never replaces an existing file.
  if (Exists(target)) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  if (::rename(source.c_str(), target.c_str()) == 0) return TRUE;
  if (errno != EXDEV) return FailFromErrno(target);
  // Across file systems a file is copied and the original removed, as a move between volumes is.
  struct stat info {};
  if (::stat(source.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    // stat may have succeeded and left errno unrelated, so it is set again. Folders are not moved
    // across file systems, and EXDEV is reported as ERROR_GEN_FAILURE.
    errno = EXDEV;
    return FailFromErrno(target);
  }
  if (!CopyRegularFile(source, target)) return FailFromErrno(target);
  // The original goes only after a complete copy, so a failed copy leaves it in place.
  if (::unlink(source.c_str()) != 0) return FailFromErrno(source);
  return TRUE;
}

BOOL CopyFileA(LPCSTR from, LPCSTR to, BOOL failIfExists) {
  if (from == nullptr || to == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string source = vt::NativePath(from);
  const std::string target = vt::NativePath(to);
  struct stat info {};
  if (::stat(source.c_str(), &info) != 0) return FailFromErrno(source);
  if (S_ISDIR(info.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (failIfExists && Exists(target)) {
    SetLastError(ERROR_FILE_EXISTS);
    return FALSE;
  }
  if (!CopyRegularFile(source, target)) return FailFromErrno(target);
  return TRUE;
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
  std::error_code error;
  const std::filesystem::path current = std::filesystem::current_path(error);
  if (error) {
    // There is no path to pass, so a current folder that was deleted gives ERROR_FILE_NOT_FOUND.
    SetLastError(vt::system::ErrorFromErrno(error.value()));
    return 0;
  }
  return vt::system::CopyPathOut(current.string(), size, buffer);
}

DWORD GetTempPathA(DWORD size, LPSTR buffer) {
  const char* variable = std::getenv("TMPDIR");
  std::string folder = variable && *variable ? variable : "/tmp";
  // The result always ends in a slash, so names can be appended directly: "/var/tmp" becomes
  // "/var/tmp/". An empty TMPDIR was replaced above, so back() has a character to read.
  if (folder.back() != '/') folder += '/';
  return vt::system::CopyPathOut(folder, size, buffer);
}
