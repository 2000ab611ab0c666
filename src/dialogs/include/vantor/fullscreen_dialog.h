// Dialogs shown over a running game. While full-screen dialog support is on, a dialog over a
// full-screen game either shares the primary surface with GDI (the game's last frame stays
// underneath and stops being presented) or, where the backend cannot clip GDI in full screen, the
// game is minimised and hidden for the time of the dialog.
#pragma once

#include "vantor/cdialog.h"

class MvDirectXDialog : public CDialog {
 public:
  // The dialog of the template among the current module's resources, over parent (null: the
  // application's main window).
  explicit MvDirectXDialog(UINT templateId, CWnd* parent = nullptr);

  // Nesting switch: only the first true and the last false act (and write a trace line).
  static void EnableFullScreenSupport(bool enable);

  // Over a full-screen game without support no window can be seen, so the answer is IDOK at once.
  // Otherwise the dialog is listed as open (so deactivation can cancel it) while it runs.
  int DoModal() override;

 protected:
  BOOL OnInitDialog() override;
  void OnMove(int x, int y);
  void OnSize(UINT type, int cx, int cy);
  void OnDestroy();

  DECLARE_MESSAGE_MAP()
};
