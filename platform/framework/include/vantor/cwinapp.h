// CWinApp: the one application object. Constructing it registers it (vt::fw::CurrentApp());
// vt::fw::RunApplication, called by the program's main, then drives it:
// InitInstance, Run (only when InitInstance succeeded), ExitInstance, whose value is the exit code.
#pragma once

#include <string>

#include "vantor/win32.h"

class CWinApp;
class CWnd;

namespace vt::fw {
int RunApplication(int argc, char** argv);
}

class CWinApp {
 public:
  explicit CWinApp(const char* appName = nullptr);
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  // Start-up; false ends the program (ExitInstance still runs, with exit code 1 by default).
  virtual BOOL InitInstance();
  // The message loop: GetMessage/TranslateMessage/DispatchMessage until WM_QUIT; returns the
  // quit message's exit code (also kept for ExitInstance). OnIdle runs while the queue is empty.
  virtual int Run();
  virtual BOOL OnIdle(LONG count);
  virtual BOOL PreTranslateMessage(MSG* msg);
  // Shut-down; its value is the program's exit code. By default the code Run ended with.
  virtual int ExitInstance();
  // An exception escaped InitInstance, Run or ExitInstance; what describes it. The value returned
  // is the exit code. By default it is reported on stderr and the code is 1.
  virtual int OnUnhandledException(const char* what);

  CWnd* GetMainWnd() const { return m_pMainWnd; }

  // When this window is destroyed the framework posts WM_QUIT and clears the pointer.
  CWnd* m_pMainWnd = nullptr;
  const char* m_pszAppName = "";
  HINSTANCE m_hInstance = nullptr;
  int m_argc = 0;
  char** m_argv = nullptr;

 protected:
  int m_exitCode = 0;

 private:
  friend int vt::fw::RunApplication(int argc, char** argv);
  std::string appName_;
  CWinApp* previous_ = nullptr;  // the application this one displaced, back when it goes
};

namespace vt::fw {

// The registered application object, or null.
CWinApp* CurrentApp();
// The program's life: see CWinApp. No application object: a message on stderr and exit code 1.
int RunApplication(int argc, char** argv);

}  // namespace vt::fw
