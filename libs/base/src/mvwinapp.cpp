/*
 * Runs an application through start-up, main work and shut-down, and keeps its settings under its
 * own registry key. InitInstance must succeed before Run does anything, and ExitInstance calls
 * Uninit only after such a start. All three steps go through Guarded, which turns an exception
 * into a report for OnAbort and sets aborted_, and that makes the exit code 1. The same object
 * serves as the registry key for the log folder and window positions.
 */
#include "vantor/mvwinapp.h"

#include <exception>
#include <string>

#include "vantor/cwnd.h"
#include "vantor/mvpaths.h"
#include "vantor/platform.h"

namespace {

MvWinApp* current = nullptr;

std::string AppKeyPath(const char* name) { return std::string("Software\\") + (name ? name : ""); }

}  // namespace

MvWinApp::MvWinApp(const char* name, const char* version)
    : CWinApp(name),
      MvReg(HKEY_CURRENT_USER, AppKeyPath(name).c_str()),
      name_(name ? name : ""),
      version_(version ? version : "1.0") {
  // The object built last is the current one.
  current = this;
}

MvWinApp::~MvWinApp() {
  // A newer object may have taken over, and its entry must stay.
  if (current == this) current = nullptr;
}

MvWinApp* MvWinApp::Current() { return current; }

void MvWinApp::OnAbort(MvString& report) {
  vt::TellUser("%s", static_cast<const char*>(report));
  vt::ShowWarningBox(static_cast<const char*>(name_ + " Error"), report);
}

MvString MvWinApp::RootDir() { return BinDir(); }

MvString MvWinApp::LogDirectory() {
  MvString value;
  if (!Get("LogDir", value) || value.IsEmpty()) return RootDir();
  // The trailing backslash lets callers append a file name; a relative "logs" becomes RootDir()
  // followed by "logs\".
  value.terminate("\\");
  if (!IsRelativePath(value)) return value;
  return RootDir() + value;
}

int MvWinApp::IsDesktopApp() { return 1; }

int MvWinApp::UsesSound() { return 0; }

BOOL MvWinApp::InitInstance() {
  int result = 0;
  if (!Guarded("start-up", [&] { result = Init(); })) return FALSE;
  // Init can refuse without throwing by returning 0; Run and ExitInstance then give 1.
  initialized_ = result != 0;
  return initialized_ ? TRUE : FALSE;
}

int MvWinApp::Run() {
  if (!initialized_ || aborted_) return 1;
  int code = 1;
  Guarded("run", [&] { code = Execute(); });
  // aborted_ is read after Guarded because the call itself may set it.
  m_exitCode = aborted_ ? 1 : code;
  return m_exitCode;
}

int MvWinApp::ExitInstance() {
  // An exception out of Execute must not leave behind what the started application holds.
  if (initialized_) Guarded("shut-down", [&] { Uninit(); });
  // Evaluated after Uninit, so an exception during shut-down also gives 1.
  return aborted_ || !initialized_ ? 1 : m_exitCode;
}

bool MvWinApp::Guarded(const char* step, const std::function<void()>& body) {
  std::string what;
  try {
    body();
    return true;
  } catch (const char* text) {
    what = text ? text : "(null)";
  } catch (const CString& text) {
    what = static_cast<const char*>(text);
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
    // Must come last, as it takes whatever the typed handlers above did not match.
    what = "an unknown exception";
  }
  // Set before OnAbort, so the state holds even if reporting throws.
  aborted_ = true;
  MvString report;
  report.Format("%s stopped during %s: %s\n\n", static_cast<const char*>(name_), step, what.c_str());
  OnAbort(report);
  return false;
}

MvString MvWinApp::BinDir() const {
  // A null module handle stands for the running program's own file.
  MvString folder = ExtractDirectory(GetModuleFileNameA(static_cast<HINSTANCE>(nullptr)));
  folder.Replace('/', '\\');
  return folder;
}

void MvWinApp::SetVersion(const char* version) { version_ = version ? version : ""; }

void MvWinApp::SaveWindowCoords(const char* name) {
  HWND hwnd = m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr;
  RECT rect;
  if (!name || !hwnd || !GetWindowRect(hwnd, &rect)) return;
  const std::string base = name;
  // Going through DWORD keeps a negative coordinate within 32 bits: -5 is stored as 4294967291.
  // Widened directly to a 64-bit unsigned long, it would exceed the limit in Put.
  Put((base + "X").c_str(), static_cast<unsigned long>(static_cast<DWORD>(rect.left)));
  Put((base + "Y").c_str(), static_cast<unsigned long>(static_cast<DWORD>(rect.top)));
}

void MvWinApp::RestoreWindowCoords(const char* name) {
  HWND hwnd = m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr;
  RECT rect;
  if (!name || !hwnd || !GetWindowRect(hwnd, &rect)) return;
  const std::string base = name;
  unsigned long storedX = 0;
  unsigned long storedY = 0;
  if (!Get((base + "X").c_str(), storedX) || !Get((base + "Y").c_str(), storedY)) return;
  // Reverses the stored form, so 4294967291 becomes -5 again.
  const int x = static_cast<std::int32_t>(static_cast<DWORD>(storedX));
  const int y = static_cast<std::int32_t>(static_cast<DWORD>(storedY));
  const CRect screen(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  // A corner outside the primary screen is ignored and the window stays where it is.
  if (!screen.PtInRect(CPoint(x, y))) return;
  // Only the position was saved, so the window keeps its present size.
  MoveWindow(hwnd, x, y, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}
