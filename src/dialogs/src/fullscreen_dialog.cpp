// MvDirectXDialog: a dialog over the running game, and the state of the dialogs open over it.
#include "vantor/fullscreen_dialog.h"

#include "vantor/backend.h"
#include "vantor/dialog_state.h"
#include "vantor/kernel_state.h"
#include "vantor/mvmouse.h"
#include "vantor/trace.h"

namespace VANTOR {

DialogState& Dialogs() { return RoomState<DialogState>(); }

}  // namespace VANTOR

namespace {

bool FullScreenGame() { return VANTOR::Initialized() && !VANTOR::Windowed(); }

// The dialog is drawn by GDI on the primary surface, over the game's last frame.
bool ClippingCase() {
  return VANTOR::Dialogs().fullScreenDialogSupport > 0 && FullScreenGame() && VANTOR::SupportsFullScreenGDIClipping();
}

// GDI cannot draw over the full-screen display: the game gets out of the way instead.
bool HidingCase() { return FullScreenGame() && !VANTOR::SupportsFullScreenGDIClipping(); }

void SyncWithGDI() {
  if (IENGINE* engine = VANTOR::Kernel().pEngine) engine->SyncWithGDI();
}

// Puts the game picture back where a dialog was.
void RepaintFromBackBuffer() {
  VANTOR::KernelState& k = VANTOR::Kernel();
  const MvRect screen = VANTOR::ScreenRect();
  k.primarySurface.Blt(k.backBuffer, &screen, nullptr);
}

void HideGameWindow() {
  const HWND game = VANTOR::GetHwnd();
  if (VANTOR::Kernel().cursorOff) ShowMouse(true);
  SendMessageA(game, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ShowWindow(game, SW_HIDE);
}

void ShowGameWindow() {
  const HWND game = VANTOR::GetHwnd();
  if (VANTOR::Kernel().cursorOff) ShowMouse(false);
  ShowWindow(game, SW_SHOWNORMAL);
  SendMessageA(game, WM_SYSCOMMAND, SC_RESTORE, 0);
}

}  // namespace

BEGIN_MESSAGE_MAP(MvDirectXDialog, CDialog)
  ON_WM_DESTROY()
  ON_WM_MOVE()
  ON_WM_SIZE()
END_MESSAGE_MAP()

MvDirectXDialog::MvDirectXDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

void MvDirectXDialog::EnableFullScreenSupport(bool enable) {
  std::int32_t& counter = VANTOR::Dialogs().fullScreenDialogSupport;
  if (enable) {
    if (++counter != 1) return;
    VANTOR::DebugTrace("%s", "Fullscreen dialogs enabled\n");
    if (HidingCase()) HideGameWindow();
  } else {
    if (--counter != 0) return;
    VANTOR::DebugTrace("%s", "Fullscreen dialogs disabled\n");
    if (HidingCase()) ShowGameWindow();
  }
}

int MvDirectXDialog::DoModal() {
  VANTOR::DialogState& d = VANTOR::Dialogs();
  if (FullScreenGame() && d.fullScreenDialogSupport <= 0) return IDOK;
  d.fullScreenDialogs.AddTail(this);
  const int result = CDialog::DoModal();
  if (POSITION pos = d.fullScreenDialogs.Find(this)) d.fullScreenDialogs.RemoveAt(pos);
  return result;
}

BOOL MvDirectXDialog::OnInitDialog() {
  if (ClippingCase()) {
    VANTOR::KernelState& k = VANTOR::Kernel();
    k.primarySurface.AttachClipper(VANTOR::GetHwnd());
    SyncWithGDI();
    k.flipEnabled = false;  // the game's last frame stays on the screen under the dialog
  }
  SetForegroundWindow();
  return CDialog::OnInitDialog();
}

void MvDirectXDialog::OnMove(int x, int y) {
  CDialog::OnMove(x, y);
  if (ClippingCase()) RepaintFromBackBuffer();
}

void MvDirectXDialog::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  if (ClippingCase()) RepaintFromBackBuffer();
}

void MvDirectXDialog::OnDestroy() {
  // Destroyed from outside its modal loop (its owner went first): the loop ends with 0.
  if (GetModalResult() == -1) EndDialog(0);
  CDialog::OnDestroy();
  if (ClippingCase()) {
    VANTOR::KernelState& k = VANTOR::Kernel();
    k.primarySurface.AttachClipper(nullptr);
    RepaintFromBackBuffer();
    SyncWithGDI();
    k.flipEnabled = true;
  }
}
