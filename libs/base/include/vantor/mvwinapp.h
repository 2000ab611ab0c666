// MvWinApp: the application base of the engine's programs. It is the framework's application
// object and, as an MvReg, the application's registry key: HKEY_CURRENT_USER
// "Software\\<application name>".
//
// Start-up and run: the framework calls InitInstance, which calls Init() once; Init answering 0
// ends the program with exit code 1 and neither Execute nor Uninit runs. Otherwise Run calls
// Execute(), whose answer becomes the exit code, and ExitInstance calls Uninit(). An exception
// that escapes Init, Execute or Uninit (a character string such as "Cannot start 2D engine", a
// std::exception, anything) is caught: OnAbort(report) is called with a report that names what
// was thrown and the program ends with exit code 1. After an Init that succeeded, Uninit runs
// whatever ended the run, so that a started application always shuts down.
#pragma once

#include <functional>

#include "vantor/cwinapp.h"
#include "vantor/mvreg.h"
#include "vantor/mvstring.h"

class MvWinApp : public CWinApp, public MvReg {
 public:
  explicit MvWinApp(const char* name, const char* version = "1.0");
  ~MvWinApp() override;

  // The running application, or null.
  static MvWinApp* Current();

  // --- Virtual operations, in this order after the framework application's.
  // The program cannot go on. The default writes the report to standard error and shows it in a
  // warning box (which returns at once on the headless desktop).
  virtual void OnAbort(MvString& report);
  virtual int Init() = 0;  // 0 = failure
  virtual void Uninit() = 0;
  virtual int Execute() = 0;  // the exit code
  // The folder of the program's data: BinDir() unless a program says otherwise.
  virtual MvString RootDir();
  // The string value "LogDir" of the application's key, ending in one '\\': unchanged when
  // absolute, below RootDir() when relative; RootDir() when the value is missing or empty.
  virtual MvString LogDirectory();
  // 1: an ordinary desktop program; 0: the program takes the screen over (the game kernel).
  virtual int IsDesktopApp();
  // 1 when the program starts the sound library.
  virtual int UsesSound();

  // --- Framework start-up, run and exit.
  BOOL InitInstance() override;
  int Run() override;
  int ExitInstance() override;

  // The folder of the executable, with '\\' separators as the engine writes its paths (the
  // platform maps them back) and ending in one: "\\home\\me\\game\\bin\\".
  MvString BinDir() const;

  const MvString& AppName() const { return name_; }
  const MvString& Version() const { return version_; }
  void SetVersion(const char* version);

  // Stores the main window's top-left corner as the REG_DWORDs "<name>X" and "<name>Y" of the
  // application's key (negative coordinates as their two's complement).
  void SaveWindowCoords(const char* name);
  // Moves the main window (keeping its size) to the stored corner when both values are there
  // and the corner lies on the screen.
  void RestoreWindowCoords(const char* name);

 private:
  // Runs one step; an escaping exception becomes OnAbort and marks the program aborted.
  bool Guarded(const char* step, const std::function<void()>& body);

  MvString name_;
  MvString version_;
  bool initialized_ = false;
  bool aborted_ = false;
};
