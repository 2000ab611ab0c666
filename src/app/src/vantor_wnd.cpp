// The main window's procedure: input to the application's hooks, mode-switch requests for the main
// loop, and the full-screen game's hand-over of the display when it loses and regains the
// foreground.
#include <cstdint>

#include "vantor/backend.h"
#include "vantor/fullscreen_dialog.h"
#include "vantor/kernel.h"
#include "vantor/kernel_state.h"
#include "vantor/mvutil.h"
#include "vantor/surface_list.h"
#include "vantor/vantor_app.h"
#include "vantor/vantor_wnd.h"

namespace {

using VANTOR::Kernel;
using VANTOR::KernelState;

constexpr UINT kAppMessageFirst = 0x8000;
constexpr UINT kAppMessageLast = 0xBFFF;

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

bool GameTakesInput() {
  const KernelState& k = Kernel();
  return k.pGame && !k.ignoreInput;
}

bool AsksForSwitch(UINT message, WPARAM wParam) {
  if (message == WM_SYSCOMMAND) return (wParam & 0xFFF0) == SC_MAXIMIZE;
  return (GetKeyState(VK_RETURN) & 0x8000) != 0;
}

unsigned long Address(const void* object) {
  return static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(object));
}

}  // namespace

namespace VANTOR {

void RecordDisplayMode() {
  KernelState& k = Kernel();
  k.displayModeRecord = DesktopSettings(ENUM_REGISTRY_SETTINGS);
  k.displayModeRecorded = true;
}

}  // namespace VANTOR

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
  if (k.startupPump) return DefWindowProc(message, wParam, lParam);
  if (!k.displayModeRecorded) VANTOR::RecordDisplayMode();
  // A windowed game cannot draw on a palette desktop: it waits until the display changes.
  if (k.displayModeRecord.dmBitsPerPel < 16 && k.bWindowed && message != WM_DISPLAYCHANGE) {
    return DefWindowProc(message, wParam, lParam);
  }
  if (k.pGame && message >= kAppMessageFirst && message <= kAppMessageLast) {
    k.pGame->OnWMUser(message, static_cast<unsigned>(wParam), static_cast<long>(lParam));
  }
  switch (message) {
    case WM_DISPLAYCHANGE: {
      VANTOR::RecordDisplayMode();
      VANTOR::DebugTrace("Recording current display mode, bits/pixel=%d\n",
                         static_cast<int>(k.displayModeRecord.dmBitsPerPel));
      if (!k.bWindowed) break;
      const HWND self = m_hWnd;
      VANTOR::SetWindowedMode(true);
      // A desktop that dropped below 16 bits sends the game full-screen in a new window, and this
      // object went with the old one: nothing of it may be touched any more.
      if (VANTOR::GetHwnd() != self) return 0;
      break;
    }
    case WM_KEYDOWN:
      if (GameTakesInput() && IsNavigationKey(wParam)) k.pGame->OnKey(static_cast<unsigned>(wParam) << 16, 1);
      break;
    case WM_SYSKEYDOWN:
    case WM_SYSCOMMAND:
      if (AsksForSwitch(message, wParam) && k.altEnterEnabled && !k.replacingWindow) {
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
      if (GameTakesInput()) {
        const auto position = static_cast<std::uint32_t>(lParam);
        k.pGame->HandleMouse(static_cast<int>(position & 0xFFFF), static_cast<int>(position >> 16),
                             (wParam & MK_LBUTTON) != 0, (wParam & MK_RBUTTON) != 0);
      }
      break;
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
  KernelState& k = Kernel();
  if (!k.bWindowed) {
    k.windowRect = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return;
  }
  POINT origin{0, 0};
  ClientToScreen(&origin);
  k.windowRect = RECT{origin.x, origin.y, origin.x + k.screenWidth, origin.y + k.screenHeight};
}

void VantorWnd::OnMove(int x, int y) {
  CWnd::OnMove(x, y);
  UpdateWindowRect();
  KernelState& k = Kernel();
  if (k.bWindowed && k.pGame) k.pGame->OnWindowMove(x, y);
}

void VantorWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  UpdateWindowRect();
  KernelState& k = Kernel();
  if (k.bWindowed && k.pGame) k.pGame->OnWindowMove(cx, cy);
}

void VantorWnd::OnNcMouseMove(UINT hitTest, CPoint point) {
  // The title bar and frame stay usable while the game hides the cursor.
  if (Kernel().cursorOff) ShowMouse(true);
  CWnd::OnNcMouseMove(hitTest, point);
}

void VantorWnd::OnChar(UINT ch, UINT repeat, UINT flags) {
  if (GameTakesInput()) Kernel().pGame->OnKey(ch, 1);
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
    k.windowSurface.Blt(k.primarySurface, &k.windowRect, &whole);
  }
  CWnd::OnPaint();
}

void VantorWnd::OnActivateApp(BOOL active, DWORD thread) {
  KernelState& k = Kernel();
  VANTOR::DebugTrace("%s", "VantorWnd::OnActivateApp\n");
  CWnd::OnActivateApp(active, thread);
  if (!k.bInitialized || !k.pEngine || k.replacingWindow) return;
  if (k.pGame) k.pGame->OnActivate(active != 0);
  if (active == 1) {
    if (!k.displayModeSet) {
      k.pEngine->SetDisplayMode(k.screenWidth, k.screenHeight, k.colourDepth);
      k.displayModeSet = true;
    }
    if (VANTOR::RestoreLostSurfaces()) {
      VANTOR::DebugTrace("%s", "restored some surfaces\n");
      VANTOR::NewSpriteBackground();
      VANTOR::Flip();
      if (k.pGame) k.pGame->OnRestore(false);
    }
    return;
  }
  // Minimised by the player (task bar) or for the browser, the window is already iconic when the
  // deactivation arrives, and the desktop still wants its own mode back. Minimised to make room
  // for dialogs, the game keeps its mode; and once given back, there is nothing more to give.
  if (k.bWindowed || (IsIconic() && (!k.displayModeSet || k.fullScreenDialogSupport > 0))) return;
  if (!k.fullScreenDialogs.IsEmpty()) {
    // The dialogs close first; this deactivation is handled again once they have.
    for (POSITION pos = k.fullScreenDialogs.GetHeadPosition(); pos;) {
      k.fullScreenDialogs.GetNext(pos)->PostMessage(WM_COMMAND, IDCANCEL, 0);
    }
    PostMessage(WM_ACTIVATEAPP, static_cast<WPARAM>(active), static_cast<LPARAM>(thread));
    return;
  }
  if (!IsIconic()) SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
  if (!k.displayModeSet) return;  // a deactivation inside the minimise gave it back already
  VANTOR::DebugTrace("%s", "Restoring display mode\n");
  k.pEngine->RestoreDisplayMode();
  k.displayModeSet = false;
}
