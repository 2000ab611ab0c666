// Registry: the hive files under stress. Damaged, oversized and hostile files are kept aside and
// cost no more than their size; failed writes say so and change nothing; writers in other
// processes lose nothing of each other's.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hive_format.h"
#include "registry_fixture.h"
#include "test_support.h"
#include "vantor/platform.h"
#include "vantor/registry.h"
#include "vantor/win32.h"

namespace fs = std::filesystem;

namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using vt::registry_detail::kMaxDepth;
using vt::registry_detail::kMaxHiveBytes;

// The value, or nothing when it cannot be read.
std::optional<DWORD> GetDword(const char* name) {
  DWORD value = 0;
  DWORD size = sizeof value;
  if (RegQueryValueExA(HKEY_CURRENT_USER, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  return value;
}

bool KeyExists(const char* path) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

class HiveFilesTest : public RegistryFolderTest {};

TEST_F(HiveFilesTest, DamagedCopiesAreKeptApart) {
  fs::create_directories(folder / "current_user.reg.damaged.2" / "mine");  // a name taken is passed over
  for (const char* damage : {"first damage\n", "second damage\n"}) {
    WriteAll(HiveFile(), damage);
    ASSERT_EQ(SetDword(HKEY_CURRENT_USER, "n", 1), ERROR_SUCCESS);
  }
  EXPECT_EQ(vt::test::ReadFile(folder / "current_user.reg.damaged"), "first damage\n");
  EXPECT_EQ(vt::test::ReadFile(folder / "current_user.reg.damaged.3"), "second damage\n");
  EXPECT_THAT(vt::LastWarning(), HasSubstr((folder / "current_user.reg.damaged.3").string()));
}

TEST_F(HiveFilesTest, TemporaryFilesOfAKilledWriterGoAtTheNextWrite) {
  for (const char* name : {"current_user.reg.tmp.4242.1", "current_user.reg.tmp.999999.17"}) {
    WriteAll(folder / name, "VANTOR-REGISTRY 2\nkey 0\nvalue \"half");
  }
  WriteAll(folder / "current_user.reg.tmp.notes", "not one of ours");
  ASSERT_EQ(SetDword(HKEY_CURRENT_USER, "n", 1), ERROR_SUCCESS);
  EXPECT_EQ(FolderEntries(folder),
            (std::vector<std::string>{"current_user.reg", "current_user.reg.tmp.notes"}));
}

// A FIFO at the hive's path would block the first read for ever: it is damage like any other
// thing that is not a file, found at once and kept aside at the next write.
TEST_F(HiveFilesTest, WhatIsNotAFileIsRefusedAtOnce) {
  const struct {
    const char* what;
    std::function<void(const fs::path&)> make;
    fs::file_type type;
  } cases[] = {
      {"fifo", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }, fs::file_type::fifo},
      {"folder", [](const fs::path& path) { fs::create_directories(path / "inside"); },
       fs::file_type::directory},
  };
  const fs::path base = folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MoveToFolder(base / c.what);
    c.make(HiveFile());
    const vt::test::ChildEnd end = vt::test::RunInChild(
        [] {
          if (GetDword("n") || KeyExists("Software")) return 1;
          return SetDword(HKEY_CURRENT_USER, "n", 1) == ERROR_SUCCESS ? 0 : 2;
        },
        20, 10);
    ASSERT_TRUE(end.Succeeded()) << end.Describe();
    EXPECT_EQ(fs::symlink_status(folder / "current_user.reg.damaged").type(), c.type);
    EXPECT_TRUE(fs::is_regular_file(HiveFile()));
    vt::registry::Reset();
    EXPECT_EQ(GetDword("n"), 1u);
  }
}

// Files past the bounds are damage: nothing of them is read, and they are kept aside. Each case
// runs in a child, where a reader that recursed down the deep key would crash.
TEST_F(HiveFilesTest, HivesPastTheBoundsAreKeptAside) {
  std::string deep = "VANTOR-REGISTRY 1\nkey";
  for (int i = 0; i < 100000; ++i) deep += " \"k\"";  // 400 kB
  deep += "\nend\n";
  const std::string large = "VANTOR-REGISTRY 2\nkey 0\nkey 1 \"k\"\nvalue \"Big\" sz \"" +
                            std::string(kMaxHiveBytes, 'x') + "\"\nend\n";
  const struct {
    const char* what;
    const std::string& text;
  } cases[] = {{"a key 100000 deep", deep}, {"larger than a hive may be", large}};
  const fs::path base = folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MoveToFolder(base / (c.what[0] == 'a' ? "deep" : "large"));
    WriteAll(HiveFile(), c.text);
    const vt::test::ChildEnd end = vt::test::RunInChild([] {
      if (KeyExists("k")) return 1;
      return SetDword(HKEY_CURRENT_USER, "n", 1) == ERROR_SUCCESS ? 0 : 2;
    });
    ASSERT_TRUE(end.Succeeded()) << end.Describe();
    EXPECT_EQ(vt::test::ReadFile(folder / "current_user.reg.damaged"), c.text);
    EXPECT_LT(fs::file_size(HiveFile()), 100u);
  }
}

// The deepest key a hive may hold, of long names: its file grows with the names, where a line per
// key with its whole path would take 26 MB.
TEST_F(HiveFilesTest, TheFileGrowsWithTheSettingsNotWithTheirDepth) {
  const std::string name(200, 'n');
  std::string path = name;
  for (std::size_t depth = 1; depth < kMaxDepth; ++depth) path += "\\" + name;
  HKEY key = nullptr;
  ASSERT_EQ(
      RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
      ERROR_SUCCESS);
  EXPECT_LT(fs::file_size(HiveFile()), kMaxDepth * (name.size() + 16));

  HKEY deeper = nullptr;
  EXPECT_EQ(RegCreateKeyExA(key, "one more", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &deeper, nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(deeper, nullptr);
  RegCloseKey(key);
  vt::registry::Reset();
  EXPECT_TRUE(KeyExists(path.c_str()));
}

// A write that fails answers why, warns with the file and the reason, leaves the file as it was and
// the value as the file has it.
TEST_F(HiveFilesTest, FailedWritesSaySoAndChangeNothing) {
  const struct {
    const char* what;
    std::function<void(const fs::path& hive)> spoil;
    std::function<void(const fs::path& hive)> mend;
    bool fullDisk;  // the write meets a full disk
    LONG error;
    const char* reason;
  } cases[] = {
      {"read-only hive", [](const fs::path& hive) { fs::permissions(hive, fs::perms::owner_read); },
       [](const fs::path& hive) { fs::permissions(hive, fs::perms::owner_read | fs::perms::owner_write); }, false,
       ERROR_ACCESS_DENIED, "read-only"},
      {"disk full", nullptr, nullptr, true, ERROR_DISK_FULL, "File too large"},
  };
  const fs::path base = folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MoveToFolder(base / c.what);
    ASSERT_EQ(SetDword(HKEY_CURRENT_USER, "Volume", 1), ERROR_SUCCESS);
    const std::string before = vt::test::ReadFile(HiveFile());

    if (c.spoil) c.spoil(HiveFile());
    LONG result = ERROR_SUCCESS;
    {
      std::optional<vt::test::FullDisk> full;
      if (c.fullDisk) full.emplace();
      result = SetDword(HKEY_CURRENT_USER, "Volume", 2);
    }
    if (c.mend) c.mend(HiveFile());

    EXPECT_EQ(result, c.error);
    EXPECT_THAT(vt::LastWarning(), AllOf(HasSubstr(HiveFile().string()), HasSubstr(c.reason)));
    EXPECT_EQ(vt::test::ReadFile(HiveFile()), before);
    EXPECT_EQ(GetDword("Volume"), 1u);
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"current_user.reg"});
  }
}

// Two processes write values of their own to one hive as fast as they can while a third reads the
// file: every value survives, and no read ever sees less than a whole file.
TEST_F(HiveFilesTest, WritersInOtherProcessesLoseNothing) {
  constexpr int kWrites = 100;
  int start[2];
  ASSERT_EQ(::pipe(start), 0);
  std::vector<pid_t> writers;
  for (const char* who : {"a", "b"}) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
      ::alarm(120);
      ::close(start[1]);
      char go = 0;
      if (::read(start[0], &go, 1) != 0) ::_exit(3);  // returns when the parent lets go of the pipe
      for (int i = 0; i < kWrites; ++i) {
        const std::string name = who + std::to_string(i);
        if (SetDword(HKEY_CURRENT_USER, name.c_str(), static_cast<DWORD>(i)) != ERROR_SUCCESS) ::_exit(1);
      }
      ::_exit(0);
    }
    ASSERT_GT(child, 0);
    writers.push_back(child);
  }
  ::close(start[0]);
  ::close(start[1]);  // both start now

  int reads = 0;
  int torn = 0;
  std::vector<int> statuses;
  while (statuses.size() < writers.size()) {
    const std::string text = vt::test::ReadFile(HiveFile());
    if (!text.empty()) {
      ++reads;
      if (text.rfind("VANTOR-REGISTRY ", 0) != 0 || text.compare(text.size() - 4, 4, "end\n") != 0) {
        ++torn;
      }
    }
    int status = 0;
    if (::waitpid(-1, &status, WNOHANG) > 0) statuses.push_back(status);
  }
  for (const int status : statuses) EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(torn, 0) << "of " << reads << " reads";

  vt::registry::Reset();
  std::vector<std::string> lost;
  for (const char* who : {"a", "b"}) {
    for (int i = 0; i < kWrites; ++i) {
      const std::string name = who + std::to_string(i);
      if (GetDword(name.c_str()) != static_cast<DWORD>(i)) lost.push_back(name);
    }
  }
  EXPECT_THAT(lost, ::testing::IsEmpty());
  EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"current_user.reg"});
}

}  // namespace
