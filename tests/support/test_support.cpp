/*
 * Puts a test on a known platform state and gathers what the tested code leaves behind: its files,
 * trace, reported lines and, for code run in a forked child, the way it ended. Both fixtures name
 * a scratch registry folder in the environment, reset the platform, choose a driver and only then
 * start the virtual clock at 0. ReportCatcher and FullDisk change state of the whole process when
 * built and put it back when destroyed, so their scope bounds the effect.
 */
#include "test_support.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "vantor/platform.h"

namespace vt::test {

std::filesystem::path ScratchDir() {
  // gtest answers null when no test is running; such callers share the folder "global". A second
  // call within one test empties the folder again, with whatever a fixture put there.
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "global";
  // Parameterised names carry slashes, which would nest folders: "Depths/PlaneBackendTest.X/16bpp"
  // becomes "Depths_PlaneBackendTest.X_16bpp".
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  const char* base = std::getenv("VANTOR_TEST_OUTPUT");
  std::filesystem::path root = base && *base ? base : std::filesystem::temp_directory_path() / "vantor-tests";
  std::filesystem::path dir = root / name;
  std::error_code ec;
  // The error code keeps a failed removal from throwing, while the creation below does throw, so a
  // test does not go on without its folder.
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir);
  return dir;
}

DEVMODEA ShownMode() {
  DEVMODEA mode{};
  mode.dmSize = sizeof mode;
  EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode);
  return mode;
}

DEVMODEA ModeOf(int width, int height, int bitsPerPixel) {
  DEVMODEA mode{};
  mode.dmSize = sizeof mode;
  mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
  mode.dmPelsWidth = static_cast<DWORD>(width);
  mode.dmPelsHeight = static_cast<DWORD>(height);
  mode.dmBitsPerPel = static_cast<DWORD>(bitsPerPixel);
  return mode;
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void DispatchQueued() {
  MSG msg{};
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

std::string ReadTrace(const std::filesystem::path& dir) { return ReadFile(dir / "Log" / "trace.log"); }

int Occurrences(const std::string& text, const std::string& needle) {
  // An empty needle is found at the same place again and again, so the loop below would never end.
  if (needle.empty()) return 0;
  int count = 0;
  // Stepping by the needle's length leaves overlaps out: "aa" occurs twice in "aaaa", not three
  // times.
  for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) ++count;
  return count;
}

namespace {
// The sink is a plain function pointer and can carry no object, so the living catcher is found
// through here.
ReportCatcher* g_catcher = nullptr;
}  // namespace

ReportCatcher::ReportCatcher() {
  g_catcher = this;
  previous_ = SetReportSink([](const char* line) { g_catcher->lines_.emplace_back(line); });
}

ReportCatcher::~ReportCatcher() {
  // The sink goes back first: once the pointer is null, a line reported to the lambda would
  // dereference it.
  SetReportSink(previous_);
  g_catcher = nullptr;
}

bool ReportCatcher::Heard(std::string_view text) const {
  for (const std::string& line : lines_) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

std::string ChildEnd::Describe() const {
  if (exited) return "exited with " + std::to_string(code);
  // Signal 0 without an exit is the untouched default, left when waitpid gave no status.
  if (signal == 0) return "could not be started or waited for";
  return "killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
}

ChildEnd RunInChild(const std::function<int()>& body, unsigned cpuSeconds, unsigned wallSeconds) {
  int growthPipe[2] = {-1, -1};  // the child tells its memory growth through it
  const bool piped = ::pipe(growthPipe) == 0;
  std::fflush(nullptr);  // or the child would write out the parent's buffered output again
  const pid_t child = ::fork();
  if (child == 0) {
    if (piped) ::close(growthPipe[0]);
    // Passing the soft limit raises SIGXCPU; a child that survives it is killed at the hard limit
    // a second later.
    const rlimit cpu{cpuSeconds, cpuSeconds + 1};
    const rlimit noCore{0, 0};  // a crashed child leaves no core file behind
    ::setrlimit(RLIMIT_CPU, &cpu);
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::alarm(wallSeconds);
    rusage before{};
    ::getrusage(RUSAGE_SELF, &before);
    const int code = body();
    rusage after{};
    ::getrusage(RUSAGE_SELF, &after);
    // ru_maxrss is a peak that never falls, so this is how far body raised it: from 10000 to 14000
    // gives 4000, and memory reused below the old peak gives 0.
    const long growth = after.ru_maxrss - before.ru_maxrss;
    [[maybe_unused]] const bool told =  // if not, the parent sees -1
        piped && ::write(growthPipe[1], &growth, sizeof growth) == sizeof growth;
    // _exit runs no exit handlers or static destructors inherited from the parent, and flushes no
    // stdio either, so that is done by hand.
    std::fflush(nullptr);
    ::_exit(code);
  }
  ChildEnd end;
  // The parent has to close its own write end, or the read would wait for ever on a child that
  // died without writing. Such a child gives end of file, and the growth stays -1.
  if (piped) {
    ::close(growthPipe[1]);
    long growth = 0;
    if (child > 0 && ::read(growthPipe[0], &growth, sizeof growth) == sizeof growth) end.peakGrowthKiB = growth;
    ::close(growthPipe[0]);
  }
  int status = 0;
  pid_t waited = -1;
  // A signal caught by the parent can interrupt waitpid without the child having ended, so EINTR
  // waits again.
  do {
    waited = child < 0 ? -1 : ::waitpid(child, &status, 0);
  } while (waited < 0 && child > 0 && errno == EINTR);
  if (waited != child) return end;
  end.exited = WIFEXITED(status);
  if (end.exited) end.code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
  return end;
}

FullDisk::FullDisk(unsigned long limit) {
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  savedSoft_ = saved.rlim_cur;
  savedHard_ = saved.rlim_max;
  // The signal is ignored before the limit falls, and the destructor lifts the limit before it
  // restores the handler; in between, SIGXFSZ would by default kill the process. The hard limit is
  // left alone, since an unprivileged process could not raise it again.
  savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  const rlimit full{limit, saved.rlim_max};
  ::setrlimit(RLIMIT_FSIZE, &full);
}

FullDisk::~FullDisk() {
  const rlimit saved{static_cast<rlim_t>(savedSoft_), static_cast<rlim_t>(savedHard_)};
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, savedHandler_);
}

bool RegisterTestClass(const char* name, WNDPROC proc) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = proc;
  wc.lpszClassName = name;
  return RegisterClassA(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

void SdlDummyTest::SetUp() {
  // SDL reads this variable when its video starts, so it is set ahead of choosing the driver.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("VANTOR_REGISTRY_DIR", ScratchDir().c_str(), 1);
  ResetPlatform();
  // A fatal failure here makes gtest skip the test body, but TearDown still runs.
  ASSERT_TRUE(SelectDriver("sdl"));
  UseVirtualClock(true);
  SetVirtualTime(0);
}

void SdlDummyTest::TearDown() {
  ResetPlatform();
  unsetenv("SDL_VIDEODRIVER");
}

void HeadlessTest::SetUp() {
  registryDir = ScratchDir() / "registry";
  std::filesystem::create_directories(registryDir);
  setenv("VANTOR_REGISTRY_DIR", registryDir.c_str(), 1);
  ResetPlatform();
  ASSERT_TRUE(SelectDriver("headless"));
  UseVirtualClock(true);
  SetVirtualTime(0);
}

void HeadlessTest::TearDown() { ResetPlatform(); }

bool CiRun() {
  const char* ci = std::getenv("CI");
  // The match is exact: CI=1 or CI=TRUE does not count.
  return ci && std::strcmp(ci, "true") == 0;
}

bool RequireDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

}  // namespace vt::test
