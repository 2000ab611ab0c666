// Start-up and shut-down of the kernel, the orderly end of a game, and the main window's handle.
#include <cstdint>

#include "vantor/backend.h"
#include "vantor/cwnd.h"
#include "vantor/game_hooks.h"
#include "vantor/kernel_internal.h"
#include "vantor/kernel_state.h"
#include "vantor/scene_hooks.h"
#include "vantor/mvwarning.h"
#include "vantor/mvwave.h"
#include "vantor/mvwinapp.h"
#include "vantor/surface_list.h"
#include "vantor/trace.h"

namespace VANTOR {

namespace {

constexpr char k256ColorText[] =
    "Your Windows desktop is set to 256 color mode.\n\nFor best results, we recommend that you change your "
    "desktop display to True or HiColor mode.\n\nIf you are experiencing problems running the game please "
    "see the troubleshooting section of the readme.txt file.";
constexpr char kLowMemoryText[] =
    "Warning: Low Video Memory\n\nNote that this game may not play correctly in full-screen mode if your "
    "video driver has hardware acceleration turned on. Either run the game in a window (press Alt-ENTER "
    "once the game starts) or disable hardware acceleration in your computer's Display Properties.";
constexpr std::uint32_t kLowVideoMemory = 0x400000;  // 4 MiB
constexpr std::uint32_t kUnknownVideoMemory = 0xFFFFFFFF;
constexpr DWORD kStartupPumpMs = 1000;

MvString AppName() { return Kernel().pGame->Application().AppName(); }

// The desktop decides whether a window is possible; the registry holds the player's last choice.
void ReadWindowedChoice() {
  KernelState& k = Kernel();
  if (DesktopSettings(ENUM_CURRENT_SETTINGS).dmBitsPerPel >= 16) {
    bool windowed = false;
    KernelKey().GetPut("Windowed", windowed, k.pGame->DefaultWindowed());
    k.bWindowed = windowed;
    return;
  }
  k.bWindowed = false;
  DisplayWarning(AppName() + " Tip", k256ColorText, "256Color");
}

void CheckVideoMemory() {
  KernelState& k = Kernel();
  std::uint32_t total = 0;
  std::uint32_t available = 0;
  k.videoMemory = k.pEngine && k.pEngine->GetVideoMemory(&total, &available) ? available : kUnknownVideoMemory;
  if (!k.bWindowed && k.videoMemory <= kLowVideoMemory) {
    DisplayWarning(AppName() + " Warning", kLowMemoryText, "HardwareAccel");
  }
}

BOOL KeepIconGroup(HMODULE module, LPCSTR, LPSTR name, LONG_PTR param) {
  // Each group replaces the one before: the last one enumerated is the class icon.
  if (HICON icon = LoadIconA(module, name)) *reinterpret_cast<HICON*>(param) = icon;
  return TRUE;
}

HICON ExecutableIcon(HINSTANCE executable) {
  HICON icon = nullptr;
  EnumResourceNamesA(executable, RT_GROUP_ICON, KeepIconGroup, reinterpret_cast<LONG_PTR>(&icon));
  return icon ? icon : LoadIconA(nullptr, IDI_APPLICATION);
}

void RegisterWindowClass() {
  KernelState& k = Kernel();
  k.windowClassName = MvString("VANTORWIND") + AppName();
  const HINSTANCE executable = GetModuleHandleA(nullptr);
  WNDCLASSA wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = DefWindowProcA;  // the window object brings its own procedure
  wc.hInstance = executable;
  wc.hIcon = ExecutableIcon(executable);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = k.windowClassName.c_str();
  RegisterClassA(&wc);  // a second start-up in one process finds it registered
}

// Messages of the first second go straight to the default procedure (see VantorWnd::WindowProc).
void RunStartupPump() {
  KernelState& k = Kernel();
  k.startupPump = true;
  const DWORD start = GetTickCount();
  MSG msg{};
  while (GetTickCount() - start < kStartupPumpMs) {
    while (GetTickCount() - start < kStartupPumpMs && PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (GetMessageA(&msg, nullptr, 0, 0) <= 0) {
        PostQuitMessage(static_cast<int>(msg.wParam));  // the main loop must still see the quit
        k.startupPump = false;
        return;
      }
      DispatchMessageA(&msg);
    }
  }
  k.startupPump = false;
}

bool InitializeEngine() {
  KernelState& k = Kernel();
  return k.pEngine && k.pEngine->Initialize(k.screenWidth, k.screenHeight, k.colourDepth, k.bWindowed, GetHwnd());
}

}  // namespace

HWND GetHwnd() {
  const CWnd* window = Kernel().pwndMainWindow;
  return window ? window->GetSafeHwnd() : nullptr;
}

bool StartKernel() {
  KernelState& k = Kernel();
  if (!k.pGame) return false;
  Log("++++ Initializing VANTOR ++++");
  bool safeLogging = false;
  KernelKey().GetPut("EnableSafeLogging", safeLogging, false);
  // The registry switches the trace on; a game that switched it on itself keeps it.
  EnableSafeLogging(safeLogging || SafeLogging());
  ReadWindowedChoice();
  SelectEngine();
  LoadEngine(k.engineChoice, &k.pEngine);  // a missing backend is settled by StartEngine
  ApplyDisplayMode();
  CheckVideoMemory();
  k.bSupportsGDIClipping = k.pEngine && k.pEngine->SupportsFullScreenGDIClipping();
  SetPlayfield(ScreenRect());
  RegisterWindowClass();
  if (k.bWindowed) {
    CreateWindowedEnvironment(true);
  } else {
    CreateFullScreenEnvironment(true);
  }
  SetFocus(GetHwnd());
  MvWave::RegisterWindow(GetHwnd());
  Log("++++ VANTOR Initialization complete ++++");
  k.bInitialized = true;
  RunStartupPump();
  return true;
}

void StartEngine() {
  KernelState& k = Kernel();
  if (!k.pEngine) LoadEngine(k.engineChoice, &k.pEngine);
  bool started = InitializeEngine();
  if (!started && k.engineChoice == ENGINE_3D) {
    DebugTrace("%s", "*********** Failed to initialize 3D engine, defaulting to 2D *********\n");
    k.engineChoice = ENGINE_2D;
    LoadEngine(ENGINE_2D, &k.pEngine);  // releases the 3D engine first
    started = InitializeEngine();
    // The answer start-up stored came from the engine that failed.
    k.bSupportsGDIClipping = started && k.pEngine->SupportsFullScreenGDIClipping();
  }
  // Also without any backend module: there is no engine to go on with.
  if (!started) throw "Cannot start 2D engine";
}

void ShutDownKernel() {
  KernelState& k = Kernel();
  if (SceneHooks* scene = Scene()) scene->Ending();
  EnableSafeLogging(false);
  if (k.pEngine) {
    ReleaseAllSurfaces();
    k.pEngine->RestoreDisplayMode();
    ReleaseEngine();
  }
  k.bInitialized = false;
  if (k.pwndMainWindow) {
    CWnd::DeleteWhenIdle(k.pwndMainWindow);  // destroys a window that still exists
    k.pwndMainWindow = nullptr;
  }
}

void Stop() {
  KernelState& k = Kernel();
  k.forcedExitTimer = GetTickCount();
  k.forcedExitArmed = true;
  ShowWindow(GetHwnd(), SW_HIDE);
  if (k.pwndMainWindow && k.pwndMainWindow->GetSafeHwnd()) {
    if (k.bWindowed && k.pGame) k.pGame->Application().SaveWindowCoords("Vantor");
    // The main window's destruction posts the quit message that ends the main loop.
    k.pwndMainWindow->DestroyWindow();
  }
}

}  // namespace VANTOR
