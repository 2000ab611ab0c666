/*
 * Runs a scripted application through RunApplication and checks which hooks are called, in what
 * order and with what exit code. RunApplication is given no application object, so a test
 * constructs its RecordingApp first; the app notes each hook and takes the behaviour of Init and
 * Execute as functions. The remaining tests use the application object directly, for its warnings,
 * window position, folders and registry key.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "test_support.h"
#include "vantor/cwnd.h"
#include "vantor/headless.h"
#include "vantor/mvwarning.h"
#include "vantor/mvwinapp.h"
#include "vantor/platform.h"

namespace {

using Steps = std::vector<std::string>;

// Records the order of the hooks; Init does what the test asks.
class RecordingApp : public MvWinApp {
 public:
  // With recordAbort false the base class's OnAbort runs as well; the step and the report are
  // recorded either way.
  explicit RecordingApp(std::function<int()> init, bool recordAbort = true)
      : MvWinApp("Test Game"), init_(std::move(init)), recordAbort_(recordAbort) {}

  int Init() override {
    steps.push_back("Init");
    return init_();
  }
  int Execute() override {
    steps.push_back("Execute");
    if (execute) return execute();
    // Differs from 0 and 1, so a test can tell that the exit code came from Execute and not from a
    // failed start.
    return 7;
  }
  void Uninit() override { steps.push_back("Uninit"); }
  void OnAbort(MvString& report) override {
    steps.push_back("OnAbort");
    reports.push_back(std::string(report));
    if (!recordAbort_) MvWinApp::OnAbort(report);
  }

  std::function<int()> execute;  // default: answer 7
  Steps steps;
  std::vector<std::string> reports;

 private:
  std::function<int()> init_;
  bool recordAbort_;
};

class MvWinAppTest : public vt::test::HeadlessTest {};

TEST_F(MvWinAppTest, StartRunAndExitInOrder) {
  // A non-zero result from Init means success and lets the run go on to Execute.
  RecordingApp app([] { return 1; });
  EXPECT_EQ(vt::fw::RunApplication(0, nullptr), 7);
  EXPECT_EQ(app.steps, (Steps{"Init", "Execute", "Uninit"}));
}

TEST_F(MvWinAppTest, FailedInitSkipsTheRest) {
  // Zero is a quiet failure: nothing was thrown, so OnAbort stays out, and Uninit is not called
  // for a start that did not succeed.
  RecordingApp app([] { return 0; });
  EXPECT_EQ(vt::fw::RunApplication(0, nullptr), 1);
  EXPECT_EQ(app.steps, (Steps{"Init"}));
}

TEST_F(MvWinAppTest, ExceptionsFromInitBecomeOnAbort) {
  struct Case {
    const char* what;
    std::function<int()> init;
    const char* inReport;
  };
  // One case for each kind of throw: a plain string, a standard exception, and a type that carries
  // no text, for which the report can only say "unknown exception". The lambdas name their return
  // type because a body that only throws would otherwise be deduced as void.
  const Case cases[] = {
      {"engine string", []() -> int { throw "Cannot start 2D engine"; }, "Cannot start 2D engine"},
      {"std exception", []() -> int { throw std::runtime_error("no sound"); }, "no sound"},
      {"anything else", []() -> int { throw 42; }, "unknown exception"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new application for each case, so that steps and reports start empty.
    RecordingApp app(c.init);
    EXPECT_EQ(vt::fw::RunApplication(0, nullptr), 1);
    EXPECT_EQ(app.steps, (Steps{"Init", "OnAbort"}));
    ASSERT_EQ(app.reports.size(), 1u);
    EXPECT_NE(app.reports[0].find(c.inReport), std::string::npos) << app.reports[0];
    EXPECT_NE(app.reports[0].find("Test Game"), std::string::npos) << app.reports[0];
  }
}

// A started application is shut down however its run ended, so that nothing it holds (the screen's
// mode, the sound device, unwritten settings) is left behind.
TEST_F(MvWinAppTest, ExceptionFromExecuteAbortsThenShutsDown) {
  RecordingApp app([] { return 1; });
  app.execute = []() -> int { throw "lost the display"; };
  EXPECT_EQ(vt::fw::RunApplication(0, nullptr), 1);
  EXPECT_EQ(app.steps, (Steps{"Init", "Execute", "OnAbort", "Uninit"}));
}

TEST_F(MvWinAppTest, DefaultOnAbortDoesNotBlockAHeadlessRun) {
  // Passing false lets the base class's OnAbort handle the report. Its text has to arrive both on
  // stderr and in the list of headless warnings.
  RecordingApp app([]() -> int { throw "Cannot start 2D engine"; }, false);
  testing::internal::CaptureStderr();
  EXPECT_EQ(vt::fw::RunApplication(0, nullptr), 1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Cannot start 2D engine"), std::string::npos) << err;
  ASSERT_EQ(vt::headless::Warnings().size(), 1u);
  EXPECT_NE(vt::headless::Warnings()[0].second.find("Cannot start 2D engine"), std::string::npos);
}

TEST_F(MvWinAppTest, WarningsCanBeSilencedByName) {
  RecordingApp app([] { return 1; });
  EXPECT_TRUE(DisplayWarning("Test Game Tip", "256 colours", "256Color"));
  // A value of 1 under the "Warnings" subkey silences the warning whose third argument has that
  // name, and no other. DisplayWarning then returns false.
  ASSERT_TRUE(MvReg(app, "Warnings").Put("256Color", 1ul));
  EXPECT_FALSE(DisplayWarning("Test Game Tip", "256 colours", "256Color"));
  EXPECT_TRUE(DisplayWarning("Test Game Warning", "low memory", "HardwareAccel"));
  // Without a name there is no value that could silence it.
  EXPECT_TRUE(DisplayWarning("Unnamed", "always", nullptr));
  using Shown = std::vector<std::pair<std::string, std::string>>;
  // Four calls but three entries: the repeated 256-colour tip is the one left out.
  EXPECT_EQ(vt::headless::Warnings(), (Shown{{"Test Game Tip", "256 colours"},
                                             {"Test Game Warning", "low memory"},
                                             {"Unnamed", "always"}}));
}

TEST_F(MvWinAppTest, WindowCoordsRoundTripWhenOnScreen) {
  RecordingApp app([] { return 1; });
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "BaseTestWindow";
  ASSERT_NE(RegisterClassA(&wc), 0);
  CWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, "BaseTestWindow", "Test Game", WS_OVERLAPPEDWINDOW, 100, 50, 300, 200,
                           nullptr, nullptr));
  app.m_pMainWnd = &wnd;
  // Asks the window system for the position, so the checks see where the window really stands.
  const auto topLeft = [&] {
    RECT r{};
    GetWindowRect(wnd.GetSafeHwnd(), &r);
    return std::pair<int, int>(r.left, r.top);
  };

  // The argument is a prefix: the position is stored in the values "VantorX" and "VantorY".
  app.SaveWindowCoords("Vantor");
  unsigned long x = 0, y = 0;
  EXPECT_TRUE(app.Get("VantorX", x));
  EXPECT_TRUE(app.Get("VantorY", y));
  EXPECT_EQ(x, 100ul);
  EXPECT_EQ(y, 50ul);

  struct Case {
    long storedX, storedY;
    std::pair<int, int> after;  // the window starts at (10, 20)
  };
  // Stored zeros are a real position, not a missing one, so the second case moves the window to
  // the corner.
  const Case cases[] = {
      {100, 50, {100, 50}},
      {0, 0, {0, 0}},
      {-20, 5, {10, 20}},     // off the left edge: stays
      {5000, 10, {10, 20}},   // right of the screen: stays
  };
  for (const Case& c : cases) {
    // Every case begins at (10, 20), so a rejected position shows up as exactly that and not as
    // the result of the case before.
    MoveWindow(wnd.GetSafeHwnd(), 10, 20, 300, 200, TRUE);
    // The value is stored unsigned: -20 becomes 4294967276. Going through DWORD keeps it to 32
    // bits where long has 64.
    ASSERT_TRUE(app.Put("VantorX", static_cast<unsigned long>(static_cast<DWORD>(c.storedX))));
    ASSERT_TRUE(app.Put("VantorY", static_cast<unsigned long>(static_cast<DWORD>(c.storedY))));
    app.RestoreWindowCoords("Vantor");
    EXPECT_EQ(topLeft(), c.after) << c.storedX << "," << c.storedY;
  }
  // Without stored values nothing moves.
  MoveWindow(wnd.GetSafeHwnd(), 10, 20, 300, 200, TRUE);
  app.RestoreWindowCoords("Elsewhere");
  EXPECT_EQ(topLeft(), (std::pair<int, int>(10, 20)));
  // The window is declared after the application and so is destroyed first; clearing the pointer
  // keeps the application from holding a dead one.
  app.m_pMainWnd = nullptr;
}

TEST_F(MvWinAppTest, NameVersionQueriesAndFolders) {
  RecordingApp app([] { return 1; });
  EXPECT_EQ(app.AppName(), "Test Game");
  EXPECT_EQ(app.Version(), "1.0");
  app.SetVersion("2.3");
  EXPECT_EQ(app.Version(), "2.3");
  EXPECT_EQ(app.IsDesktopApp(), 1);
  EXPECT_EQ(app.UsesSound(), 0);
  // Constructing the application is enough to make it the current one; it has not been run here.
  EXPECT_EQ(MvWinApp::Current(), &app);

  const MvString bin = app.BinDir();
  ASSERT_FALSE(bin.IsEmpty());
  // The closing backslash lets a file name be appended directly, as the check for "test_base" does
  // after converting the result to a native path.
  EXPECT_EQ(bin[bin.GetLength() - 1], '\\');
  EXPECT_EQ(bin.Find('/'), -1);
  EXPECT_TRUE(std::filesystem::exists(vt::NativePath(std::string(bin + "test_base"))));
  EXPECT_EQ(app.RootDir(), bin);
}

TEST_F(MvWinAppTest, TheApplicationKeyIsSoftwareSlashName) {
  RecordingApp app([] { return 1; });
  ASSERT_TRUE(app.Put("Answer", 42ul));
  unsigned long answer = 0;
  // Reads through the full registry path instead of the application object, which proves where the
  // value was stored.
  EXPECT_TRUE(MvConstReg(HKEY_CURRENT_USER, "Software\\Test Game").Get("Answer", answer));
  EXPECT_EQ(answer, 42ul);

  // The kernel's settings live in a subkey of it.
  bool logging = true;
  MvReg kernel(app, "Vantor");
  // What matters is that the subkey can be opened afterwards; the value left in logging is not
  // checked.
  kernel.GetPut("EnableSafeLogging", logging, false);
  EXPECT_TRUE(MvConstReg(HKEY_CURRENT_USER, "Software\\Test Game\\Vantor").IsOpen());
}

TEST_F(MvWinAppTest, LogDirectoryFollowsLogDir) {
  RecordingApp app([] { return 1; });
  const MvString root = app.RootDir();
  EXPECT_EQ(app.LogDirectory(), root);  // no value

  struct Case {
    const char* value;
    std::string result;
  };
  // A path with a drive or a leading backslash is kept, and any other is placed under the root
  // folder. A closing backslash is added only when missing: "Log" gives the root plus "Log\",
  // while "deep\er\" gets no second one. An empty value gives the root itself.
  const Case cases[] = {
      {"C:\\logs", "C:\\logs\\"},
      {"\\var\\log\\game\\", "\\var\\log\\game\\"},
      {"Log", std::string(root) + "Log\\"},
      {"deep\\er\\", std::string(root) + "deep\\er\\"},
      {"", std::string(root)},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(app.Put("LogDir", c.value));
    EXPECT_EQ(std::string(app.LogDirectory()), c.result) << c.value;
  }
}

}  // namespace
