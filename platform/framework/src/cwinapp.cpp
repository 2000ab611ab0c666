/*
 * Takes a program from its start to its exit code. The application object registers itself in its
 * constructor; RunApplication then finds it and calls InitInstance, Run and ExitInstance in that
 * order, each guarded against exceptions. Run pumps messages until WM_QUIT and leaves the code in
 * m_exitCode, which ExitInstance returns by default.
 */
#include "vantor/cwinapp.h"

#include <exception>
#include <string>

#include "framework_internal.h"
#include "vantor/cwnd.h"
#include "vantor/platform.h"

namespace vt::fw {
namespace {

// Initialized before any constructor runs, so an application object at namespace scope can
// register itself from any file.
CWinApp* g_app = nullptr;

// Runs one phase of the program; an exception that escapes it goes to the application's hook,
// whose value becomes the exit code.
template <class Phase>
bool Guarded(CWinApp& app, int& exitCode, Phase phase) {
  // A copy, because the exception and its text may be gone once the catch block ends, and the hook
  // runs after it.
  std::string what;
  try {
    phase();
    return true;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (const char* text) {
    what = text ? text : "(null text)";
  } catch (...) {
    what = "an exception of unknown type";
  }
  try {
    exitCode = app.OnUnhandledException(what.c_str());
  } catch (...) {
    vt::TellUser("%s: the exception handler failed too: %s", app.m_pszAppName, what.c_str());
    exitCode = 1;
  }
  return false;
}

}  // namespace

CWinApp* CurrentApp() { return g_app; }

int RunApplication(int argc, char** argv) {
  CWinApp* app = CurrentApp();
  if (!app) {
    vt::TellUser("%s: no application object is defined", argc > 0 && argv ? argv[0] : "program");
    return 1;
  }
  app->m_argc = argc;
  app->m_argv = argv;
  vt::EndOnSignals();
  int exitCode = 0;
  BOOL initialized = FALSE;
  // A failed phase ends the program with the hook's code; ExitInstance is then not called.
  if (!Guarded(*app, exitCode, [&] { initialized = app->InitInstance(); })) return exitCode;
  if (initialized && !Guarded(*app, exitCode, [&] { app->Run(); })) return exitCode;
  // A refused start skips Run but still reaches ExitInstance, which sees 1 here.
  if (!initialized) app->m_exitCode = 1;
  if (!Guarded(*app, exitCode, [&] { exitCode = app->ExitInstance(); })) return exitCode;
  // Ended by a signal: the shell hears which, unless the program chose a code of its own.
  if (const int signal = vt::EndingSignal(); signal && exitCode == 0) exitCode = 128 + signal;
  return exitCode;
}

}  // namespace vt::fw

// m_pszAppName points into appName_, so that string must stay unchanged while the pointer is in
// use.
CWinApp::CWinApp(const char* appName) : appName_(appName ? appName : ""), previous_(vt::fw::g_app) {
  m_pszAppName = appName_.c_str();
  m_hInstance = GetModuleHandleA(nullptr);
  vt::fw::g_app = this;
}

CWinApp::~CWinApp() {
  if (vt::fw::g_app == this) vt::fw::g_app = previous_;
}

BOOL CWinApp::InitInstance() { return TRUE; }

BOOL CWinApp::OnIdle(LONG count) {
  if (count == 0) vt::fw::SweepTemporaryObjects();
  return FALSE;
}

BOOL CWinApp::PreTranslateMessage(MSG*) { return FALSE; }

int CWinApp::Run() {
  MSG msg{};
  LONG idleCount = 0;
  for (;;) {
    // The peek leaves the message in the queue for GetMessageA. Idle rounds go on while the queue
    // is empty and OnIdle returns TRUE.
    while (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && OnIdle(idleCount++)) {
    }
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) {
      m_exitCode = got == 0 ? static_cast<int>(msg.wParam) : -1;
      return m_exitCode;
    }
    if (!PreTranslateMessage(&msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    idleCount = 0;
  }
}

int CWinApp::ExitInstance() { return m_exitCode; }

int CWinApp::OnUnhandledException(const char* what) {
  vt::TellUser("%s: unhandled exception: %s", *m_pszAppName ? m_pszAppName : "application", what ? what : "");
  return 1;
}
