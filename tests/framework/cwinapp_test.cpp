// The program's life: RunApplication drives the one application object.
#include "vantor/cwinapp.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "test_support.h"
#include "vantor/cwnd.h"
#include "vantor/headless.h"

namespace {

using AppTest = vt::test::HeadlessTest;

// The point at which ScriptedApp throws and the kind of thing thrown: a standard exception, a
// plain string or something else.
enum class Throw { Nothing, InitStd, RunText, ExitUnknown };

// Writes each phase it enters to trace, so the order of calls can be compared as one string. The
// note is made before any throw, so a phase that fails still appears.
class ScriptedApp : public CWinApp {
 public:
  ScriptedApp(BOOL initResult, Throw where, int quitCode)
      : CWinApp("Scripted"), initResult_(initResult), where_(where), quitCode_(quitCode) {}
  std::string trace;

  BOOL InitInstance() override {
    trace += "init;";
    if (where_ == Throw::InitStd) throw std::runtime_error("boom");
    // Posted before Run starts, so the base class's loop finds WM_QUIT waiting and returns its
    // code without needing a window.
    PostQuitMessage(quitCode_);
    return initResult_;
  }
  int Run() override {
    trace += "run;";
    if (where_ == Throw::RunText) throw "Cannot start 2D engine";
    return CWinApp::Run();
  }
  int ExitInstance() override {
    trace += "exit;";
    if (where_ == Throw::ExitUnknown) throw 42;
    return CWinApp::ExitInstance();
  }
  // Records the text it is given. The 3 differs from the quit code 7 and the failure code 1, so
  // the exit code shows which path was taken.
  int OnUnhandledException(const char* what) override {
    trace += std::string("unhandled ") + what + ";";
    return 3;
  }

 private:
  BOOL initResult_;
  Throw where_;
  int quitCode_;
};

struct LifeCase {
  BOOL initResult;
  Throw where;
  const char* trace;
  int exitCode;
};

class RunApplicationLife : public vt::test::HeadlessTest, public ::testing::WithParamInterface<LifeCase> {};

TEST_P(RunApplicationLife, PhasesAndExitCode) {
  const LifeCase& c = GetParam();
  ScriptedApp app(c.initResult, c.where, 7);
  // Constructing the object is enough to register it; nothing is passed to RunApplication.
  ASSERT_EQ(vt::fw::CurrentApp(), &app);
  // A writable array, because argv is not const.
  char name[] = "prog";
  char* argv[] = {name, nullptr};
  EXPECT_EQ(vt::fw::RunApplication(1, argv), c.exitCode);
  EXPECT_EQ(app.trace, c.trace);
  EXPECT_EQ(app.m_argc, 1);
}

// After a throw, the phases that follow are skipped: a failing init or run never reaches exit. A
// FALSE from InitInstance skips only Run, and the waiting quit code 7 is not used.
INSTANTIATE_TEST_SUITE_P(
    Phases, RunApplicationLife,
    ::testing::Values(LifeCase{TRUE, Throw::Nothing, "init;run;exit;", 7},  // the quit code
                      LifeCase{FALSE, Throw::Nothing, "init;exit;", 1},     // no Run after a failed start
                      LifeCase{TRUE, Throw::InitStd, "init;unhandled boom;", 3},
                      LifeCase{TRUE, Throw::RunText, "init;run;unhandled Cannot start 2D engine;", 3},
                      LifeCase{TRUE, Throw::ExitUnknown, "init;run;exit;unhandled an exception of unknown type;", 3}));

TEST_F(AppTest, RunApplicationWithoutAnApplicationFails) {
  // The test relies on earlier applications having unregistered themselves when destroyed.
  ASSERT_EQ(vt::fw::CurrentApp(), nullptr);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(vt::fw::RunApplication(0, nullptr), 1);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("no application object"), std::string::npos);
}

// This class leaves OnUnhandledException alone, so the base version runs. It must name both the
// application and the cause, and leads to exit code 1.
TEST_F(AppTest, DefaultExceptionHookReportsOnStderr) {
  class Failing : public CWinApp {
   public:
    Failing() : CWinApp("Failing") {}
    BOOL InitInstance() override { throw std::logic_error("bad start"); }
  } app;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(vt::fw::RunApplication(0, nullptr), 1);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Failing"), std::string::npos) << err;
  EXPECT_NE(err.find("bad start"), std::string::npos) << err;
}

// The newest object is current, and destroying it brings back the one before.
TEST_F(AppTest, ApplicationsStackAndUnregister) {
  {
    CWinApp outer("outer");
    {
      CWinApp inner("inner");
      EXPECT_EQ(vt::fw::CurrentApp(), &inner);
      EXPECT_STREQ(inner.m_pszAppName, "inner");
    }
    EXPECT_EQ(vt::fw::CurrentApp(), &outer);
  }
  EXPECT_EQ(vt::fw::CurrentApp(), nullptr);
}

// The whole path: a main window, the message loop, and the window's end ending the loop.
TEST_F(AppTest, DestroyingTheMainWindowEndsRun) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "FwAppMain";
  ASSERT_NE(RegisterClassA(&wc), 0);  // classes outlive a platform reset: this test alone uses it

  class App : public CWinApp {
   public:
    App() : CWinApp("Game") {}
    CWnd window;
    BOOL InitInstance() override {
      if (!window.CreateEx(0, "FwAppMain", "Game", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 320, 240, nullptr,
                           nullptr)) {
        return FALSE;
      }
      // Ties the window to the application: only the end of the main window makes the loop quit.
      m_pMainWnd = &window;
      return TRUE;
    }
  } app;
  int idleCalls = 0;
  vt::headless::SetIdleHook([&] {
    ++idleCalls;
    // The first wait posts WM_CLOSE. Default handling destroys the window, that posts WM_QUIT, and
    // Run returns 0, so the hook is called just once.
    if (app.window.m_hWnd) PostMessageA(app.window.m_hWnd, WM_CLOSE, 0, 0);
    return idleCalls < 5;  // a loop that never ends fails the test instead of hanging
  });
  EXPECT_EQ(vt::fw::RunApplication(0, nullptr), 0);
  // The hook refers to local variables and has to go before they do.
  vt::headless::SetIdleHook({});
  EXPECT_EQ(idleCalls, 1);
  EXPECT_EQ(app.window.m_hWnd, nullptr);
  EXPECT_EQ(app.m_pMainWnd, nullptr);
}

}  // namespace
