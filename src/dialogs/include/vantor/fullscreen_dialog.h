// Dialogs shown over a running game: a full-screen game hides or shares its primary surface while
// one of these is open.
#pragma once

#include "vantor/cdialog.h"

class MvDirectXDialog : public CDialog {
 public:
  explicit MvDirectXDialog(UINT templateId, CWnd* parent = nullptr);

  // Nesting switch: only the first true and the last false act (and write a trace line).
  static void EnableFullScreenSupport(bool enable);

  // Over a full-screen game without support no window can be seen, so the answer is IDOK at once.
  int DoModal() override;
};
