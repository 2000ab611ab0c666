#include "vantor/fullscreen_dialog.h"

#include "vantor/kernel.h"
#include "vantor/kernel_state.h"

namespace {

bool OverFullScreenGame() { return VANTOR::Initialized() && !VANTOR::Windowed(); }

}  // namespace

MvDirectXDialog::MvDirectXDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

void MvDirectXDialog::EnableFullScreenSupport(bool enable) {
  std::int32_t& counter = VANTOR::Kernel().fullScreenDialogSupport;
  if (enable) {
    if (++counter == 1) VANTOR::DebugTrace("%s", "Fullscreen dialogs enabled\n");
  } else {
    if (--counter == 0) VANTOR::DebugTrace("%s", "Fullscreen dialogs disabled\n");
  }
}

int MvDirectXDialog::DoModal() {
  VANTOR::KernelState& k = VANTOR::Kernel();
  if (OverFullScreenGame() && k.fullScreenDialogSupport <= 0) return IDOK;
  k.fullScreenDialogs.AddTail(this);
  const int result = CDialog::DoModal();
  if (POSITION pos = k.fullScreenDialogs.Find(this)) k.fullScreenDialogs.RemoveAt(pos);
  return result;
}
