// The hive files: reading, the writers' turns and atomic writes.
#include "registry_hive.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "system_internal.h"

namespace vt::registry_detail {

namespace {

namespace fs = std::filesystem;

// More damaged copies of one hive than anyone keeps by hand: past them a write fails rather
// than search on.
constexpr int kMaxDamagedCopies = 1000;

long long Nanoseconds(const timespec& time) {
  return static_cast<long long>(time.tv_sec) * 1000000000LL + time.tv_nsec;
}

FileStamp StampOf(const struct stat& info) {
  return FileStamp{
      true, info.st_dev, info.st_ino, info.st_size, Nanoseconds(info.st_mtim), Nanoseconds(info.st_ctim)};
}

std::string Reason(int error) { return std::strerror(error); }

std::string TemporaryPrefix(const std::string& path) { return fs::path(path).filename().string() + ".tmp."; }

std::string TemporaryPathBeside(const std::string& path) {
  static std::atomic<unsigned> serial{0};
  return path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(++serial);
}

// "<pid>.<serial>", as TemporaryPathBeside ends.
bool IsTemporarySuffix(std::string_view suffix) {
  const std::size_t dot = suffix.find('.');
  if (dot == 0 || dot == std::string_view::npos || dot + 1 == suffix.size()) return false;
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    if (i != dot && (suffix[i] < '0' || suffix[i] > '9')) return false;
  }
  return true;
}

// In a writer's turn no other writer is between making its temporary file and renaming it, so
// every temporary file of the hive there is is left over from a writer that was killed.
void RemoveLeftovers(const std::string& path) {
  const fs::path folder = fs::path(path).parent_path();
  const std::string prefix = TemporaryPrefix(path);
  std::error_code error;
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) == 0 &&
        IsTemporarySuffix(std::string_view(name).substr(prefix.size()))) {
      ::unlink(it->path().c_str());
    }
  }
}

// Writes all of content to a new file and flushes it to disk; errno tells why not.
bool WriteNewFile(const std::string& path, const std::string& content) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::size_t written = 0;
  bool ok = true;
  while (ok && written < content.size()) {
    const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) written += static_cast<std::size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  const int savedErrno = errno;
  ok = (::close(fd) == 0) && ok;
  if (!ok && errno == 0) errno = savedErrno;
  return ok;
}

void SyncFolderOf(const std::string& path) {
  const std::string folder = fs::path(path).parent_path().string();
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Who set a file read-only meant it to stay as it is, even where the folder would let it be
// replaced (and whoever may write anything: a file without any write permission is read-only).
bool ReadOnly(const std::string& path, const struct stat& info) {
  return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
}

struct KeptAside {
  std::string name;
  bool linked = false;  // a second name of the old file, which is still at the hive's path
};

// Gives the old file the first free damaged-copy name. A hard link leaves the hive in place until
// the new file replaces it; where there are none (another file system, or a folder at the path)
// the old file is moved. False with errno when no name could be given.
bool KeepAside(const std::string& path, KeptAside& kept) {
  for (int n = 1; n <= kMaxDamagedCopies; ++n) {
    std::string name = path + ".damaged" + (n == 1 ? std::string() : "." + std::to_string(n));
    struct stat info {};
    if (::lstat(name.c_str(), &info) == 0) continue;
    if (::link(path.c_str(), name.c_str()) == 0) {
      kept = KeptAside{std::move(name), true};
      return true;
    }
    if (errno == EEXIST) continue;
    if (errno == ENOENT) return true;  // gone already: nothing to keep
    if (::rename(path.c_str(), name.c_str()) == 0) {
      kept = KeptAside{std::move(name), false};
      return true;
    }
    return false;
  }
  errno = EEXIST;
  return false;
}

void PutBack(const std::string& path, const KeptAside& kept) {
  if (kept.name.empty()) return;
  if (kept.linked) {
    ::unlink(kept.name.c_str());
  } else {
    ::rename(kept.name.c_str(), path.c_str());
  }
}

}  // namespace

FileStamp StampOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return FileStamp{};
  return StampOf(info);
}

HiveRead ReadHive(const std::string& path) {
  HiveRead read;
  const auto damage = [&](std::string problem) {
    read.damaged = true;
    read.problem = std::move(problem);
  };
  const system::RegularFile file = system::OpenRegular(path, O_RDONLY | O_CLOEXEC);
  if (file.openError != 0) {
    if (file.openError != ENOENT && file.openError != ENOTDIR) {
      damage(Reason(file.openError));
      read.stamp = StampOf(path);
    }
    return read;
  }
  const struct stat& info = file.info;
  std::string text;
  if (file.statError == 0) read.stamp = StampOf(info);
  if (file.statError != 0) {
    damage(Reason(file.statError));
  } else if (!S_ISREG(info.st_mode)) {
    damage("not a regular file");
  } else if (static_cast<unsigned long long>(info.st_size) > kMaxHiveBytes) {
    damage("larger than a hive may be");
  } else {
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
      const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) damage(Reason(errno));
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
      if (text.size() > kMaxHiveBytes) break;  // it grew while being read; Parse refuses it
    }
  }
  if (file.fd >= 0) ::close(file.fd);
  if (read.damaged) return read;
  ParseResult parsed = Parse(text);
  read.root = std::move(parsed.root);
  if (!parsed.complete) damage("line " + std::to_string(parsed.line) + ": " + parsed.problem);
  return read;
}

WriterTurn::WriterTurn(const std::string& hivePath) : lockPath_(hivePath + ".lock") {
  const fs::path folder = fs::path(hivePath).parent_path();
  std::error_code ignored;  // a folder that cannot be made fails the open below
  if (!folder.empty()) fs::create_directories(folder, ignored);
  const auto fail = [&](int error) {
    error_ = static_cast<LONG>(system::ErrorFromErrno(error, lockPath_));
    reason_ = "its lock file " + lockPath_ + ": " + Reason(error);
  };
  for (;;) {
    const int fd = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
      fail(errno);
      return;
    }
    struct stat held {};
    if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
      ::close(fd);
      fail(EINVAL);
      return;
    }
    int locked;
    do {
      locked = ::flock(fd, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
      const int error = errno;
      ::close(fd);
      fail(error);
      return;
    }
    // The writer before removes the lock file as its turn ends: a lock on a file that is no longer
    // the one at the path guards nothing, so try again with the one there is now.
    struct stat named {};
    if (::stat(lockPath_.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
        named.st_ino == held.st_ino) {
      fd_ = fd;
      return;
    }
    ::close(fd);
  }
}

WriterTurn::~WriterTurn() {
  if (fd_ < 0) return;
  ::unlink(lockPath_.c_str());  // while still locked, so no one locks the old file after us
  ::close(fd_);
}

WriteOutcome WriteHive(const std::string& path, const std::string& content, bool keepAside) {
  WriteOutcome outcome;
  const auto fail = [&](int error, const std::string& file) {
    outcome.error = static_cast<LONG>(system::ErrorFromErrno(error, file));
    outcome.reason = Reason(error);
    return outcome;
  };
  RemoveLeftovers(path);
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ReadOnly(path, info)) {
    outcome.error = ERROR_ACCESS_DENIED;
    outcome.reason = "the file is read-only";
    return outcome;
  }
  const std::string temporary = TemporaryPathBeside(path);
  errno = 0;
  if (!WriteNewFile(temporary, content)) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return fail(error, temporary);
  }
  KeptAside kept;
  if (keepAside && !KeepAside(path, kept)) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return fail(error, path + ".damaged");
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    PutBack(path, kept);
    return fail(error, path);
  }
  SyncFolderOf(path);
  outcome.keptAs = kept.name;
  return outcome;
}

}  // namespace vt::registry_detail
