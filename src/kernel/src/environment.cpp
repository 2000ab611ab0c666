// The display environment: the main window, the engine and the kernel's three surfaces, built
// full-screen or windowed, and the switch between the two forms.
#include "vantor/backend.h"
#include "vantor/cwnd.h"
#include "vantor/game_hooks.h"
#include "vantor/kernel_internal.h"
#include "vantor/kernel_state.h"
#include "vantor/module_state.h"
#include "vantor/mvwave.h"
#include "vantor/mvwinapp.h"
#include "vantor/surface_list.h"
#include "vantor/trace.h"

namespace VANTOR {

namespace {

constexpr DWORD kFullScreenExStyle = WS_EX_TOPMOST;
constexpr DWORD kFullScreenStyle = WS_POPUP | WS_VISIBLE | WS_SYSMENU;
constexpr DWORD kWindowedStyle = WS_BORDER | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr int kWindowPrimaryTries = 5;
constexpr DWORD kWindowPrimaryRetryMs = 1000;
constexpr char kNoWindowedMode[] =
    "Cannot switch to windowed mode\nA minimum of Hicolor(16 bit color) Display required.\n\nUse the windows "
    "display properties to change your color resolution to 'Hicolor' or 'True Color'";
constexpr char kCannotStayWindowed[] =
    "Cannot continue in windowed mode\nA minimum of Hicolor(16 bit color) Display required.\n\nUse the "
    "windows display properties to change your color resolution to 'Hicolor' or 'True Color'";

// Steps 2 and 3 of both environment functions: the old engine goes, and with newWindow the
// old window too.
void ReleaseOldEnvironment(bool newWindow) {
  KernelState& k = Kernel();
  if (!k.pwndMainWindow || !k.pwndMainWindow->GetSafeHwnd()) return;
  if (newWindow) DestroyMainWindow();
  ReleaseEngine();
}

// The framework application (of the executable's module state) whose main window the kernel's
// window becomes; each environment function looks it up once per process.
void MakeMainWindow(MvWinApp*& remembered) {
  KernelState& k = Kernel();
  if (!remembered) {
    VT_MANAGE_MODULE_STATE(&vt::fw::ExecutableModuleState());
    remembered = dynamic_cast<MvWinApp*>(vt::fw::CurrentApp());
  }
  if (remembered) remembered->m_pMainWnd = k.pwndMainWindow;
}

bool CreateMainWindow(DWORD exStyle, DWORD style, int width, int height) {
  KernelState& k = Kernel();
  k.pwndMainWindow = k.pGame ? k.pGame->NewMainWindow() : new CWnd;
  const MvString caption = k.pGame ? k.pGame->Application().AppName() : MvString();
  return k.pwndMainWindow->CreateEx(exStyle, k.windowClassName.c_str(), caption.c_str(), style, 0, 0, width,
                                    height, nullptr, nullptr);
}

void StoreWindowed(bool windowed) { KernelKey().Put("Windowed", windowed); }

// The error box belongs to the dialogs above the kernel; the game shows it.
void ShowErrorMessage(const char* text) {
  if (GameHooks* game = Kernel().pGame) game->ShowErrorMessage(text);
}

// Makes the window surface the visible one; the first tries may fail while the desktop settles.
bool CreateWindowPrimary() {
  KernelState& k = Kernel();
  for (int attempt = 1; !k.windowSurface.CreatePrimary(nullptr); ++attempt) {
    if (attempt == kWindowPrimaryTries) return false;
    Sleep(kWindowPrimaryRetryMs);
  }
  return true;
}

}  // namespace

DEVMODEA DesktopSettings(DWORD which) {
  DEVMODEA settings{};
  settings.dmSize = sizeof settings;
  EnumDisplaySettingsA(nullptr, which, &settings);
  return settings;
}

bool SupportsWindowedMode() { return DesktopSettings(ENUM_REGISTRY_SETTINGS).dmBitsPerPel >= 16; }

void EnableAltEnter(bool on) { Kernel().altEnterEnabled = on; }

bool CreateFullScreenEnvironment(bool newWindow) {
  KernelState& k = Kernel();
  Log("CreateFullScreenEnvironment ()");
  k.bWindowedPrimary = false;
  DiscardAllSurfaces();
  k.windowSurface = MvSurface();
  ReleaseOldEnvironment(newWindow);
  if (newWindow) {
    CreateMainWindow(kFullScreenExStyle, kFullScreenStyle, k.screenWidth, k.screenHeight);
    MakeMainWindow(k.fullScreenApp);
  }
  if (k.cursorOff) ShowCursor(FALSE);
  StartEngine();
  k.primarySurface.CreatePrimary(&k.backBuffer);
  k.bFlippingSwapsBuffers = k.pEngine->FlippingSwapsBuffers();
  DebugTrace("bFlippingSwapsBuffers %d", k.bFlippingSwapsBuffers ? 1 : 0);
  return true;
}

bool CreateWindowedEnvironment(bool newWindow) {
  KernelState& k = Kernel();
  Log("CreateWindowedEnvironment ()");
  DiscardAllSurfaces();
  ReleaseOldEnvironment(newWindow);
  if (newWindow) {
    const int width = k.screenWidth + 2 * GetSystemMetrics(SM_CXFIXEDFRAME);
    const int height = k.screenHeight + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFIXEDFRAME);
    CreateMainWindow(0, kWindowedStyle, width, height);
    MakeMainWindow(k.windowedApp);
    if (k.pGame) k.pGame->Application().RestoreWindowCoords("Vantor");
    k.pwndMainWindow->ShowWindow(SW_SHOW);
  }
  StartEngine();
  k.bWindowedPrimary = k.pEngine->UsesWindowedPrimary();
  if (!k.bWindowedPrimary) {
    k.primarySurface.CreatePrimary(&k.backBuffer);
    k.bFlippingSwapsBuffers = k.pEngine->FlippingSwapsBuffers();
    return true;
  }
  if (!CreateWindowPrimary()) return false;
  k.primarySurface.Create(static_cast<unsigned>(k.screenWidth), static_cast<unsigned>(k.screenHeight));
  k.backBuffer.Create(static_cast<unsigned>(k.screenWidth), static_cast<unsigned>(k.screenHeight));
  k.bFlippingSwapsBuffers = true;
  return true;
}

void DestroyMainWindow() {
  KernelState& k = Kernel();
  if (!k.pwndMainWindow) return;
  k.replacingWindow = true;
  // Only the application's main window, while it still exists, posts the quit message on its
  // end; waiting for one that never comes would hang the game.
  const CWinApp* app = vt::fw::CurrentApp();
  const bool postsQuit = k.pwndMainWindow->GetSafeHwnd() && app && app->m_pMainWnd == k.pwndMainWindow;
  k.pwndMainWindow->DestroyWindow();
  // Drop what was queued for the old window, up to and including that quit message.
  MSG msg{};
  while (postsQuit) {
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && GetMessageA(&msg, nullptr, 0, 0) == 0) break;
  }
  k.replacingWindow = false;
  CWnd::DeleteWhenIdle(k.pwndMainWindow);  // a handler of the old window may still be running
  k.pwndMainWindow = nullptr;
}

bool SetWindowedMode(bool windowed) {
  KernelState& k = Kernel();
  if (!k.bInitialized) {
    StoreWindowed(windowed);
    return true;
  }
  if (k.switchInProgress) return true;
  k.switchInProgress = true;
  struct ClearOnExit {
    ~ClearOnExit() { Kernel().switchInProgress = false; }
  } clear;

  if (windowed && !SupportsWindowedMode()) {
    if (!k.bWindowed) {
      ShowErrorMessage(kNoWindowedMode);
      StoreWindowed(false);
      return false;
    }
    ShowErrorMessage(kCannotStayWindowed);
    windowed = false;
  }
  const bool changed = k.bWindowed != windowed;
  k.bWindowed = windowed;
  if (!(windowed ? CreateWindowedEnvironment(changed) : CreateFullScreenEnvironment(changed))) {
    DebugTrace("%s", windowed ? "CreateWindowedEnvironment failed\n" : "CreateFullScreenEnvironment failed\n");
    return false;
  }
  RecreateLostSurfaces();
  NewSpriteBackground();
  Flip();
  if (k.pGame) {
    RestartFrameRate();
    MvWave::RegisterWindow(GetHwnd());
    DebugTrace("%s", "pGame->OnRestore (true)\n");
    k.pGame->OnRestore(true);
  }
  StoreWindowed(k.bWindowed);
  k.switched = true;
  k.switchEnded = GetTickCount();
  return true;
}

}  // namespace VANTOR
