// Where the game's files are, web pages opened from the game, and the system details an abort
// report carries.
#include "vantor/kernel_internal.h"
#include "vantor/kernel_state.h"
#include "vantor/vantor_app.h"

namespace {

// Absolute as the engine writes paths ("\\x", "C:x") and as the file system does ("/x").
bool IsAbsoluteDirectory(const CString& path) {
  const int length = path.GetLength();
  return (length > 0 && (path[0] == '\\' || path[0] == '/')) || (length > 1 && path[1] == ':');
}

}  // namespace

MvString MvVantorApp::GraphicsFilename(CString name) {
  if (!IsRelativePath(name)) return name;
  return RootDir() + "Pictures\\" + name;
}

MvString MvVantorApp::SoundFilename(CString name) {
  if (!IsRelativePath(name)) return name;
  return RootDir() + "Sounds\\" + name;
}

MvString MvVantorApp::LogDirectory() {
  MvString value;
  // An empty value names no folder: it would only add a separator to the root.
  if (!Get("LogDir", value) || value.IsEmpty()) return RootDir();
  const bool absolute = IsAbsoluteDirectory(value);
  // One separator at the end, whichever kind the value ended in.
  value.TrimRight("\\/");
  value.terminate("\\");
  if (absolute) return value;
  return RootDir() + value;
}

bool MvVantorApp::GotoURL(CString url, bool wait) {
  if (url.IsEmpty()) return false;
  HWND hwnd = VANTOR::GetHwnd();
  // The browser comes up on the desktop, which a full-screen game covers.
  if (hwnd && VANTOR::Initialized() && !VANTOR::Windowed()) SendMessageA(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);

  if (url.Find('?') >= 0) {
    url += "&ver=" + Version();
  } else if (url.Find("http:") >= 0) {
    CString source = AppName();
    source.Replace(" ", "%20");
    url += "?src=" + source + "&ver=" + Version();
  }

  MvSignal browser = CHyperLink::GotoURL(url, SW_SHOW);
  if (wait) {
    browserSignal_ = browser;
  } else {
    browserSignal_.Reset();
  }
  return !browser.IsEmpty();
}

void MvVantorApp::PollBrowserReturn() {
  if (browserSignal_.IsEmpty() || browserSignal_.Wait(0) == 0) return;  // nothing awaited, or still open
  browserSignal_.Reset();
  HWND hwnd = VANTOR::GetHwnd();
  if (!hwnd) return;
  SetForegroundWindow(hwnd);
  SendMessageA(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);  // reactivates the game
}

void MvVantorApp::OnAbort(MvString& report) {
  VANTOR::DestroyMainWindow();
  VANTOR::ShutDownKernel();
  ShowMouse(true);
  const VANTOR::KernelState& k = VANTOR::Kernel();
  if (!k.engineLoadFailure.IsEmpty()) report += k.engineLoadFailure + "\n\n";
  MvString version = k.engineVersion;
  if (version.IsEmpty()) version = "Engine version unknown";
  report += "Video driver: " + VANTOR::DisplayAdapterName() + "\n" + version + "\n\n";
  MvSoundEnabledApp::OnAbort(report);
}
