// Processes: started without a shell, one argument passed through unchanged, and waited for.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "test_support.h"
#include "vantor/platform.h"

namespace fs = std::filesystem;

namespace {

class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = vt::test::ScratchDir(); }

  // A helper program: a script, so the test needs nothing built. The shell runs inside the child;
  // the call that starts it uses none.
  fs::path Script(const char* name, const std::string& body, fs::perms perms = fs::perms::owner_all) {
    const fs::path path = dir / name;
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(path, perms);
    return path;
  }

  fs::path dir;
};

TEST_F(ProcessTest, PassesOneArgumentUnchanged) {
  const fs::path out = dir / "argument.txt";
  setenv("VT_PROCESS_OUT", out.c_str(), 1);  // the environment is inherited
  const fs::path script = Script("echo-argument", "printf '%s' \"$1\" > \"$VT_PROCESS_OUT\"");
  const std::string argument =
      "https://example.test/?a=1&b=2; echo injected | cat > x `id` $(id) $HOME 'single' \"double\" * ~ \\ \t end";

  HANDLE process = vt::StartProcess(script.string(), argument);
  ASSERT_NE(process, nullptr);
  EXPECT_EQ(WaitForSingleObject(process, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(process, 0), WAIT_OBJECT_0);  // stays set
  std::ifstream in(out);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), argument);
  EXPECT_FALSE(fs::exists(dir / "x"));

  EXPECT_TRUE(CloseHandle(process));
  EXPECT_FALSE(CloseHandle(process));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  EXPECT_EQ(WaitForSingleObject(process, 0), WAIT_FAILED);
  unsetenv("VT_PROCESS_OUT");
}

TEST_F(ProcessTest, IsUnsetWhileTheProcessRuns) {
  // The child blocks opening the pipe until the test opens its other end: no timing involved.
  const fs::path pipe = dir / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const fs::path script = Script("wait-for-pipe", "read line < \"$1\"");

  HANDLE process = vt::StartProcess(script.string(), pipe.string());
  ASSERT_NE(process, nullptr);
  EXPECT_EQ(WaitForSingleObject(process, 0), WAIT_TIMEOUT);
  const int fd = open(pipe.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "go\n", 3), 3);
  close(fd);
  EXPECT_EQ(WaitForSingleObject(process, INFINITE), WAIT_OBJECT_0);
  EXPECT_TRUE(CloseHandle(process));
}

TEST_F(ProcessTest, ProgramsThatCannotStartGiveNoHandle) {
  const fs::path notRunnable = Script("not-runnable", "exit 0", fs::perms::owner_read | fs::perms::owner_write);
  for (const std::string& program :
       {std::string("vantor-no-such-program"), std::string("/no/such/program"), std::string(""), dir.string(),
        notRunnable.string()}) {
    SetLastError(0);
    EXPECT_EQ(vt::StartProcess(program, "x"), nullptr) << program;
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND)) << program;
  }
}

TEST(Process, BadHandlesFailTheWait) {
  EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
  EXPECT_EQ(WaitForSingleObject(reinterpret_cast<HANDLE>(0x1234), INFINITE), WAIT_FAILED);
  EXPECT_FALSE(CloseHandle(reinterpret_cast<HANDLE>(0x1234)));
}

}  // namespace
