// The main window's procedure: input to the application's hooks, mode-switch requests for the main
// loop, and the full-screen game's hand-over of the display when it loses and regains the
// foreground.
#include "vantor/vantor_wnd.h"

#include <cstdint>

#include "attached_game.h"
#include "vantor/backend.h"
#include "vantor/dialog_state.h"
#include "vantor/fullscreen_dialog.h"
#include "vantor/kernel_internal.h"
#include "vantor/kernel_state.h"
#include "vantor/mvmouse.h"
#include "vantor/surface_list.h"
#include "vantor/trace.h"
#include "vantor/vantor_app.h"

namespace VANTOR {

MainWindowState& MainWindow() { return RoomState<MainWindowState>(); }

}  // namespace VANTOR

namespace {

using VANTOR::Kernel;
using VANTOR::KernelState;
using VANTOR::MainWindow;
using VANTOR::MainWindowState;

constexpr UINT kAppMessageFirst = 0x8000;
constexpr UINT kAppMessageLast = 0xBFFF;
constexpr std::uint32_t kPreviousKeyState = 1u << 30;  // of a key message's lParam: the key was down
constexpr DWORD kSwitchSettleMs = 500;  // after a switch, Alt-Enter is taken for the same press

// The keys that reach the game from WM_KEYDOWN; every other key arrives as its character.
bool IsNavigationKey(WPARAM key) {
  switch (key) {
    case VK_DELETE: case VK_INSERT: case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN:
    case VK_NEXT: case VK_PRIOR: case VK_CONTROL: case VK_HOME: case VK_END:
      return true;
    default:
      return false;
  }
}

// The application that hears the input; null while there is none or input is ignored.
MvVantorApp* InputTarget() { return Kernel().ignoreInput ? nullptr : VANTOR::AttachedGame(); }

// The maximise command, or a system key pressed while Enter is down, once per press: a repeat does
// not ask again, nor does a press in the moment after a switch, when the new window may be told of
// keys held across the switch as if they were pressed anew.
bool AsksForSwitch(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SYSCOMMAND) return (wParam & 0xFFF0) == SC_MAXIMIZE;
  const bool repeated = (static_cast<std::uint32_t>(lParam) & kPreviousKeyState) != 0;
  const KernelState& k = Kernel();
  const bool justSwitched = k.switched && GetTickCount() - k.switchEnded < kSwitchSettleMs;
  return !repeated && !justSwitched && (GetKeyState(VK_RETURN) & 0x8000) != 0;
}

unsigned long Address(const void* object) {
  return static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(object));
}

// Fills the display-mode record from the desktop's registry settings.
void RecordDisplayMode() {
  MainWindowState& w = MainWindow();
  w.displayModeRecord = VANTOR::DesktopSettings(ENUM_REGISTRY_SETTINGS);
  w.displayModeRecorded = true;
}

}  // namespace

BEGIN_MESSAGE_MAP(VantorWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_MOVE()
  ON_WM_SIZE()
  ON_WM_NCMOUSEMOVE()
  ON_WM_CHAR()
  ON_WM_ENTERIDLE()
  ON_WM_ACTIVATEAPP()
  ON_WM_PAINT()
END_MESSAGE_MAP()

VantorWnd::VantorWnd() { VANTOR::DebugTrace("pwndMainWindow created %lX\n", Address(this)); }

VantorWnd::~VantorWnd() { VANTOR::DebugTrace("pwndMainWindow destroyed %lX\n", Address(this)); }

LRESULT VantorWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  KernelState& k = Kernel();
  MainWindowState& w = MainWindow();
  if (k.startupPump) return DefWindowProc(message, wParam, lParam);
  if (!w.displayModeRecorded) RecordDisplayMode();
  // A windowed game cannot draw on a palette desktop: it waits until the display changes.
  if (w.displayModeRecord.dmBitsPerPel < 16 && k.bWindowed && message != WM_DISPLAYCHANGE) {
    return DefWindowProc(message, wParam, lParam);
  }
  MvVantorApp* game = VANTOR::AttachedGame();
  if (game && message >= kAppMessageFirst && message <= kAppMessageLast) {
    game->OnWMUser(message, static_cast<unsigned>(wParam), static_cast<long>(lParam));
  }
  switch (message) {
    case WM_DISPLAYCHANGE: {
      RecordDisplayMode();
      VANTOR::DebugTrace("Recording current display mode, bits/pixel=%d\n",
                         static_cast<int>(w.displayModeRecord.dmBitsPerPel));
      if (!k.bWindowed) break;
      const HWND self = m_hWnd;
      VANTOR::SetWindowedMode(true);
      // A desktop that dropped below 16 bits sends the game full-screen in a new window, and this
      // object went with the old one: nothing of it may be touched any more.
      if (VANTOR::GetHwnd() != self) return 0;
      break;
    }
    case WM_KEYDOWN:
      if (MvVantorApp* target = InputTarget(); target && IsNavigationKey(wParam)) {
        target->OnKey(VANTOR::VirtualKey(static_cast<unsigned>(wParam)), 1);
      }
      break;
    case WM_SYSKEYDOWN:
    case WM_SYSCOMMAND:
      if (AsksForSwitch(message, wParam, lParam) && k.altEnterEnabled && !k.replacingWindow) {
        k.modeSwitchPending = true;
        k.modeSwitchTarget = !k.bWindowed;
        return 0;
      }
      // Alt with any other key (Alt-F4 included) and F10 do nothing.
      if (message == WM_SYSKEYDOWN) return 0;
      break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      ShowMouse(!k.cursorOff);
      if (MvVantorApp* target = InputTarget()) {
        const auto position = static_cast<std::uint32_t>(lParam);
        target->HandleMouse(static_cast<int>(position & 0xFFFF), static_cast<int>(position >> 16),
                             (wParam & MK_LBUTTON) != 0, (wParam & MK_RBUTTON) != 0);
      }
      break;
    case WM_MOUSEWHEEL:
      if (MvVantorApp* target = InputTarget()) {
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};  // the wheel tells screen coordinates
        ::ScreenToClient(GetSafeHwnd(), &at);
        target->OnMouseWheel(at.x, at.y, static_cast<SHORT>(HIWORD(wParam)));
      }
      return 0;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

int VantorWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  SetForegroundWindow();
  return 0;
}

void VantorWnd::UpdateWindowRect() {
  const KernelState& k = Kernel();
  RECT& rect = MainWindow().windowRect;
  if (!k.bWindowed) {
    rect = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return;
  }
  POINT origin{0, 0};
  ClientToScreen(&origin);
  rect = RECT{origin.x, origin.y, origin.x + k.screenWidth, origin.y + k.screenHeight};
}

void VantorWnd::OnMove(int x, int y) {
  CWnd::OnMove(x, y);
  UpdateWindowRect();
  MvVantorApp* game = VANTOR::AttachedGame();
  if (Kernel().bWindowed && game) game->OnWindowMove(x, y);
}

void VantorWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  UpdateWindowRect();
  MvVantorApp* game = VANTOR::AttachedGame();
  if (Kernel().bWindowed && game) game->OnWindowMove(cx, cy);
}

void VantorWnd::OnNcMouseMove(UINT hitTest, CPoint point) {
  // The title bar and frame stay usable while the game hides the cursor.
  if (Kernel().cursorOff) ShowMouse(true);
  CWnd::OnNcMouseMove(hitTest, point);
}

void VantorWnd::OnChar(UINT ch, UINT repeat, UINT flags) {
  if (MvVantorApp* target = InputTarget()) target->OnKey(ch, 1);
  CWnd::OnChar(ch, repeat, flags);
}

void VantorWnd::OnEnterIdle(UINT why, CWnd* who) {
  CWnd::OnEnterIdle(why, who);
  ShowMouse(true);
}

void VantorWnd::OnPaint() {
  KernelState& k = Kernel();
  if (k.bInitialized && k.bWindowedPrimary && !k.primarySurface.IsLost()) {
    const RECT whole{0, 0, k.screenWidth, k.screenHeight};
    k.windowSurface.Blt(k.primarySurface, &MainWindow().windowRect, &whole);
  }
  CWnd::OnPaint();
}

void VantorWnd::OnActivateApp(BOOL active, DWORD thread) {
  KernelState& k = Kernel();
  MainWindowState& w = MainWindow();
  VANTOR::DebugTrace("%s", "VantorWnd::OnActivateApp\n");
  CWnd::OnActivateApp(active, thread);
  if (!k.bInitialized || !k.pEngine || k.replacingWindow) return;
  if (MvVantorApp* game = VANTOR::AttachedGame()) game->OnActivate(active != 0);
  if (active == 1) {
    if (!w.displayModeSet) {
      k.pEngine->SetDisplayMode(k.screenWidth, k.screenHeight, k.colourDepth);
      w.displayModeSet = true;
    }
    if (VANTOR::RestoreLostSurfaces()) {
      VANTOR::DebugTrace("%s", "restored some surfaces\n");
      VANTOR::NewSpriteBackground();
      VANTOR::Flip();
      if (MvVantorApp* game = VANTOR::AttachedGame()) game->OnRestore(false);
    }
    return;
  }
  const VANTOR::DialogState& dialogs = VANTOR::Dialogs();
  // Minimised by the player (task bar) or for the browser, the window is already iconic when the
  // deactivation arrives, and the desktop still wants its own mode back. Minimised to make room
  // for dialogs, the game keeps its mode; and once given back, there is nothing more to give.
  if (k.bWindowed || (IsIconic() && (!w.displayModeSet || dialogs.fullScreenDialogSupport > 0))) return;
  if (!dialogs.fullScreenDialogs.IsEmpty()) {
    // The dialogs close first; this deactivation is handled again once they have.
    for (POSITION pos = dialogs.fullScreenDialogs.GetHeadPosition(); pos;) {
      dialogs.fullScreenDialogs.GetNext(pos)->PostMessage(WM_COMMAND, IDCANCEL, 0);
    }
    PostMessage(WM_ACTIVATEAPP, static_cast<WPARAM>(active), static_cast<LPARAM>(thread));
    return;
  }
  if (!IsIconic()) SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
  if (!w.displayModeSet) return;  // a deactivation inside the minimise gave it back already
  VANTOR::DebugTrace("%s", "Restoring display mode\n");
  k.pEngine->RestoreDisplayMode();
  w.displayModeSet = false;
}
