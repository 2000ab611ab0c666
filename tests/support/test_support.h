// Shared test helpers: every test starts on a fresh headless desktop with the virtual clock and
// its own registry folder, so that no test sees another's windows, time or settings.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "vantor/win32.h"

namespace vt::test {

// A folder of its own for the running test, emptied at the start.
std::filesystem::path ScratchDir();

// What the screen shows now (the desktop's current display settings).
DEVMODEA ShownMode();
// A mode to ask ChangeDisplaySettingsA for: this size and colour depth, every other field unset.
DEVMODEA ModeOf(int width, int height, int bitsPerPixel);

// A file's whole contents; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& file);
// Takes and dispatches every queued message, as a message loop does between waits.
void DispatchQueued();

// The kernel's trace file below dir ("Log/trace.log"); empty when there is none.
std::string ReadTrace(const std::filesystem::path& dir);
// How often needle occurs in text, counting from the end of each occurrence.
int Occurrences(const std::string& text, const std::string& needle);

// While it lives, the program's report sink: it keeps every line vt::Warn hands on. The sink
// before it comes back when it goes. One at a time.
class ReportCatcher {
 public:
  ReportCatcher();
  ~ReportCatcher();
  ReportCatcher(const ReportCatcher&) = delete;
  ReportCatcher& operator=(const ReportCatcher&) = delete;
  const std::vector<std::string>& Lines() const { return lines_; }
  // True when a line caught so far contains the text.
  bool Heard(std::string_view text) const;

 private:
  std::vector<std::string> lines_;
  void (*previous_)(const char*) = nullptr;
};

// How a child process of RunInChild ended.
struct ChildEnd {
  bool exited = false;  // by returning from its body; else a signal ended it
  int code = -1;        // what the body returned
  int signal = 0;
  long peakGrowthKiB = -1;  // how far the child's resident memory grew while body ran; -1: not told
  bool Succeeded() const { return exited && code == 0; }
  std::string Describe() const;  // "exited with 1", "killed by signal 11 (Segmentation fault)"
};
// Runs body in a child process (fork) and waits for it to end. The child is stopped after
// cpuSeconds of work or wallSeconds of waiting, so that a call that crashes, runs away or blocks
// shows as a failed test rather than a crashed or hung test program; it leaves no core file. The
// body returns the child's exit code; it must not use test assertions (they would report in the
// child).
ChildEnd RunInChild(const std::function<int()>& body, unsigned cpuSeconds = 20, unsigned wallSeconds = 120);

// While it lives, no file this process writes can grow past limit bytes, as on a full disk: a
// write past it fails with EFBIG (the signal it would raise is ignored meanwhile).
class FullDisk {
 public:
  explicit FullDisk(unsigned long limit = 8);
  ~FullDisk();
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  unsigned long long savedSoft_ = 0;
  unsigned long long savedHard_ = 0;
  void (*savedHandler_)(int) = nullptr;
};

// Registers a window class with the procedure; true also when it is there already (classes
// outlive ResetPlatform, so every case but the first finds it).
bool RegisterTestClass(const char* name, WNDPROC proc);

// Fixture: headless driver, virtual clock at 0, registry hives in a scratch folder.
class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::filesystem::path registryDir;
};

// Fixture: the SDL driver over SDL's dummy video driver (no display needed), virtual clock at 0,
// registry hives in a scratch folder.
class SdlDummyTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// For window tests: true when an X display is there. Without one the test is skipped with the
// reason, or fails when CI=true, so that CI never passes it unseen.
bool RequireDisplay();

}  // namespace vt::test

#define VT_REQUIRE_DISPLAY()                                                            \
  do {                                                                                  \
    if (!::vt::test::RequireDisplay()) {                                                \
      if (::vt::test::CiRun()) FAIL() << "no X display, but CI=true requires one";      \
      GTEST_SKIP() << "no X display (DISPLAY is not set or cannot be opened)";          \
    }                                                                                   \
  } while (0)

namespace vt::test {
bool CiRun();
}
