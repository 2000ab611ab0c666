// Files and paths: both separators, drive letters, and Win32's answers for each failure.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "test_support.h"
#include "vantor/platform.h"

namespace fs = std::filesystem;

namespace {

// Checks path translation and the Win32 file calls against a real folder on disk. The tests on
// FilesTest get a scratch folder from SetUp, and At() spells names below it with backslashes; the
// Win32 calls and OpenFile take that spelling as it is, while std::filesystem, ifstream and mkfifo
// take it through NativePath. Within a test the steps build on one another, so their order
// matters. GetLastError and errno hold only the latest outcome and are read straight after the
// call they belong to.
TEST(NativePath, MapsWin32PathsToTheFileSystem) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"Pictures\\title.bmp", "Pictures/title.bmp"},
      {"C:\\Games\\Vantor\\Log\\", "/Games/Vantor/Log/"},
      {"d:/data/x.ini", "/data/x.ini"},
      {"C:", "/"},
      {"/already/native", "/already/native"},
      {"\\\\server\\share", "//server/share"},
      {"1:\\not a drive", "1:/not a drive"},
      {"name:with colon", "name:with colon"},
      {"", ""},
  };
  // Only a single letter before the colon counts as a drive and is dropped: "d:/data/x.ini" gives
  // "/data/x.ini", while "1:\not a drive" keeps its "1:" and has just the separator turned. A bare
  // "C:" becomes the root, not an empty path.
  for (const auto& c : cases) EXPECT_EQ(vt::NativePath(c.in), c.out) << c.in;
}

TEST(ExecutablePath, NamesTheRunningProgram) {
  const fs::path path = vt::ExecutablePath();
  EXPECT_TRUE(path.is_absolute());
  // The expected name is that of the test binary itself, so renaming the build target means
  // changing it here and in the module tests.
  EXPECT_EQ(path.filename(), "test_win32_system");
}

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override { root = vt::test::ScratchDir().string(); }
  // The path below the scratch folder, written with Win32 separators.
  std::string At(const std::string& relative) const {
    // The root comes in native form, so the loop turns its slashes as well as those in the
    // argument: root "/tmp/t" with "Log" gives "\tmp\t\Log". Without that the calls would see
    // mixed separators.
    std::string path = root + "\\" + relative;
    for (char& c : path) {
      if (c == '/') c = '\\';
    }
    return path;
  }
  // Reads with the standard library, not OpenFile, so it is an independent witness. A file that
  // cannot be opened reads as an empty string, the same as an empty file.
  static std::string Contents(const std::string& path) {
    std::ifstream in(vt::NativePath(path));
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void Write(const std::string& path, const char* text) {
    std::FILE* file = vt::OpenFile(path.c_str(), "wb");
    // A fatal assertion leaves only this helper; the test that called it is marked failed but goes
    // on.
    ASSERT_NE(file, nullptr) << path;
    std::fputs(text, file);
    std::fclose(file);
  }
  std::string root;
};

TEST_F(FilesTest, DirectoriesAndAttributes) {
  EXPECT_TRUE(CreateDirectoryA(At("Log").c_str(), nullptr));
  EXPECT_FALSE(CreateDirectoryA(At("Log").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
  // Only one level is created per call: the parent "missing" does not exist, which is a path error
  // and not a file error.
  EXPECT_FALSE(CreateDirectoryA(At("missing\\child").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));

  Write(At("Log\\trace.log"), "line\n");
  EXPECT_EQ(GetFileAttributesA(At("Log").c_str()), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributesA(At("Log\\trace.log").c_str()), FILE_ATTRIBUTE_NORMAL);
  // The two codes tell which part is absent: here "Log" exists and only the last name is missing,
  // while below the folder "None" is missing too.
  EXPECT_EQ(GetFileAttributesA(At("Log\\none.log").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(GetFileAttributesA(At("None\\none.log").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));

  // Has to run while trace.log is still there; the same call succeeds further down once the file
  // is deleted.
  EXPECT_FALSE(RemoveDirectoryA(At("Log").c_str()));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_DIR_NOT_EMPTY));
  EXPECT_TRUE(DeleteFileA(At("Log\\trace.log").c_str()));
  EXPECT_FALSE(DeleteFileA(At("Log\\trace.log").c_str()));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
  EXPECT_TRUE(RemoveDirectoryA(At("Log").c_str()));
  EXPECT_EQ(GetFileAttributesA(At("Log").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FilesTest, CopyAndMoveNeverLoseAFile) {
  Write(At("a.txt"), "first");
  Write(At("b.txt"), "second");

  // The last argument is "fail if exists": TRUE must leave b.txt as it was, FALSE replaces it.
  EXPECT_FALSE(CopyFileA(At("a.txt").c_str(), At("b.txt").c_str(), TRUE));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_EXISTS));
  EXPECT_EQ(Contents(At("b.txt")), "second");
  EXPECT_TRUE(CopyFileA(At("a.txt").c_str(), At("b.txt").c_str(), FALSE));
  EXPECT_EQ(Contents(At("b.txt")), "first");
  EXPECT_FALSE(CopyFileA(At("none.txt").c_str(), At("c.txt").c_str(), FALSE));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));

  // The copy made both files read "first". Different texts are needed again, or a move that
  // wrongly replaced b.txt would go unnoticed.
  Write(At("b.txt"), "second");
  EXPECT_FALSE(MoveFileA(At("a.txt").c_str(), At("b.txt").c_str()));  // never replaces
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(Contents(At("a.txt")), "first");
  EXPECT_EQ(Contents(At("b.txt")), "second");
  // This also relies on the failed copy above having left no c.txt behind, since a move onto an
  // existing name is refused.
  EXPECT_TRUE(MoveFileA(At("a.txt").c_str(), At("c.txt").c_str()));
  EXPECT_EQ(Contents(At("c.txt")), "first");
  EXPECT_EQ(GetFileAttributesA(At("a.txt").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_FALSE(MoveFileA(At("a.txt").c_str(), At("d.txt").c_str()));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

TEST_F(FilesTest, NullPathsFailCleanly) {
  EXPECT_EQ(GetFileAttributesA(nullptr), INVALID_FILE_ATTRIBUTES);
  EXPECT_FALSE(CreateDirectoryA(nullptr, nullptr));
  EXPECT_FALSE(DeleteFileA(nullptr));
  EXPECT_FALSE(MoveFileA(nullptr, "x"));
  EXPECT_FALSE(CopyFileA("x", nullptr, FALSE));
  // Reads the code of the CopyFileA call just above; the earlier calls are checked by their
  // results alone.
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(vt::OpenFile(nullptr, "r"), nullptr);
}

TEST_F(FilesTest, OpenFileOpensFilesInEveryMode) {
  Write(At("target.txt"), "old!");
  fs::create_symlink(vt::NativePath(At("target.txt")), vt::NativePath(At("link.txt")));
  const struct {
    const char* mode;
    const char* file;
    const char* write;  // nothing: read it instead
    const char* after;
  } cases[] = {
      {"rb", "old.txt", nullptr, "old!"},  {"r", "link.txt", nullptr, "old!"},
      {"wb", "old.txt", "new", "new"},     {"wb", "missing.txt", "new", "new"},
      {"ab", "old.txt", "new", "old!new"}, {"a+", "missing.txt", "new", "new"},
      {"r+b", "old.txt", "new", "new!"},   {"w", "link.txt", "new", "new"},
  };
  // The cases share their files, so each starts by restoring them: "wb" creates missing.txt, which
  // "a+" must again find absent, and writes through link.txt change target.txt.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + c.file);
    fs::remove(vt::NativePath(At("old.txt")));
    fs::remove(vt::NativePath(At("missing.txt")));
    Write(At("old.txt"), "old!");
    Write(At("target.txt"), "old!");
    std::FILE* file = vt::OpenFile(At(c.file).c_str(), c.mode);
    ASSERT_NE(file, nullptr);
    if (c.write) {
      // Where the text lands depends on the mode: "ab" adds to the end, giving "old!new", while
      // "r+b" overwrites from the start without truncating, so three letters over "old!" leave
      // "new!".
      std::fputs(c.write, file);
    } else {
      char text[8] = {};
      EXPECT_STREQ(std::fgets(text, sizeof text, file), c.after);
    }
    // Closing flushes the buffered text, so it must come before the file is read back.
    std::fclose(file);
    EXPECT_EQ(Contents(At(c.file)), c.after);
  }
  EXPECT_EQ(vt::OpenFile(At("old.txt").c_str(), "q"), nullptr);
  EXPECT_EQ(errno, EINVAL);
}

// Opening a FIFO for reading waits for a writer, perhaps for ever: anything that is not a file is
// refused at once, in every mode (a child stops after 10 s of waiting, failing the test).
TEST_F(FilesTest, OpenFileRefusesWhatIsNotAFile) {
  const std::string fifo = At("pipe");
  ASSERT_EQ(::mkfifo(vt::NativePath(fifo).c_str(), 0644), 0);
  ASSERT_TRUE(CreateDirectoryA(At("folder").c_str(), nullptr));
  const vt::test::ChildEnd end = vt::test::RunInChild(
      [&] {
        const struct {
          std::string path;
          int error;  // 0: any (a FIFO without a reader refuses a writer itself, ENXIO)
        } refused[] = {{fifo, 0}, {At("folder"), EISDIR}, {"/dev/null", EINVAL}};
        for (const auto& r : refused) {
          for (const char* mode : {"rb", "r+", "ab"}) {
            // Cleared on each round, so that a code left by the previous refusal cannot pass for
            // this one.
            errno = 0;
            if (vt::OpenFile(r.path.c_str(), mode) != nullptr || errno == 0) return 1;
            if (r.error != 0 && errno != r.error) return 2;
          }
        }
        // The table accepts any code for the FIFO because writers may get another one; for reading
        // the code is fixed. Results 1, 2 and 3 tell the failed checks apart.
        errno = 0;
        return vt::OpenFile(fifo.c_str(), "rb") == nullptr && errno == EINVAL ? 0 : 3;
      },
      20, 10);
  EXPECT_TRUE(end.Succeeded()) << end.Describe();
  // The refused "r+" and "ab" opens must not have replaced the pipe with a plain file.
  EXPECT_TRUE(fs::is_fifo(vt::NativePath(fifo)));
}

// GetCurrentDirectoryA and GetTempPathA: the length when it fits, else the size needed.
TEST_F(FilesTest, FolderQueriesFollowTheBufferRules) {
  const char* saved = std::getenv("TMPDIR");
  // Copied before setenv, which may invalidate the pointer from getenv. Afterwards that pointer is
  // only tested for null.
  const std::string savedValue = saved ? saved : "";
  setenv("TMPDIR", "/var/tmp/vantor", 1);
  char buffer[64];
  EXPECT_EQ(GetTempPathA(0, nullptr), 17u);
  // The folder has 15 characters, the added slash makes 16 and the terminator 17. A buffer of 16
  // is one short and gets the size needed, 17; a buffer of 17 fits and gets the length, 16.
  EXPECT_EQ(GetTempPathA(16, buffer), 17u);
  EXPECT_EQ(GetTempPathA(17, buffer), 16u);
  EXPECT_STREQ(buffer, "/var/tmp/vantor/");
  // An unset variable is unset again rather than set to an empty string, which later tests could
  // tell apart.
  if (saved) {
    setenv("TMPDIR", savedValue.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }

  const std::string current = fs::current_path().string();
  EXPECT_EQ(GetCurrentDirectoryA(0, nullptr), current.size() + 1);
  std::string out(current.size() + 1, '\0');
  EXPECT_EQ(GetCurrentDirectoryA(static_cast<DWORD>(out.size()), out.data()), current.size());
  // Compared through c_str() because out itself is one longer than the path: it still counts the
  // terminator.
  EXPECT_EQ(out.c_str(), current);
}

}  // namespace
