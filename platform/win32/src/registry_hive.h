// The hive files: reading one without ever waiting on it, the writers' lock beside it, and the
// atomic replacement that keeps a damaged file aside.
#pragma once

#include <sys/stat.h>

#include <string>

#include "hive_format.h"

namespace vt::registry_detail {

// What tells that a hive file changed: a write replaces the file, so the inode changes as well.
struct FileStamp {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long mtimeNs = 0;
  long long ctimeNs = 0;
  bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(const std::string& path);

// A hive as its file holds it.
struct HiveRead {
  Key root;
  FileStamp stamp;
  bool damaged = false;  // there is something at the path, but not a good hive
  std::string problem;   // what is wrong with it, for the warning
};
// No file (or no folder) is an empty hive. Anything but a regular file, a file larger than a hive
// may be, and a damaged text are damage; a damaged text keeps what precedes the damage. Never
// waits: a FIFO or a device at the path is refused at once.
HiveRead ReadHive(const std::string& path);

// A writer's turn at a hive: an exclusive advisory lock on "<hive>.lock" beside it, held from
// reading the hive to renaming its new file into place, so that the writers of one hive, in any
// process, take turns and each changes what the one before it wrote. Readers take no turn: they
// only ever see whole files. The lock file is removed when the turn ends. Makes the hive's folder
// when it is missing.
class WriterTurn {
 public:
  explicit WriterTurn(const std::string& hivePath);  // waits for the writer before
  ~WriterTurn();
  WriterTurn(const WriterTurn&) = delete;
  WriterTurn& operator=(const WriterTurn&) = delete;

  LONG error() const { return error_; }  // ERROR_SUCCESS once the turn is ours
  const std::string& reason() const { return reason_; }

 private:
  std::string lockPath_;
  int fd_ = -1;
  LONG error_ = ERROR_SUCCESS;
  std::string reason_;
};

struct WriteOutcome {
  LONG error = ERROR_SUCCESS;  // or the Win32 error
  std::string reason;          // why it failed, in words
  std::string keptAs;          // where the old file went, when it was kept aside
};
// Replaces the hive file at path with content, in a writer's turn: first removes the temporary
// files a writer killed midway left beside it, and refuses to replace a read-only hive; then
// writes a temporary file beside the hive, flushes it to disk and renames it over the hive. With
// keepAside, the old file keeps the first free name of "<hive>.damaged", "<hive>.damaged.2", ...
// On failure the old file is untouched.
WriteOutcome WriteHive(const std::string& path, const std::string& content, bool keepAside);

}  // namespace vt::registry_detail
