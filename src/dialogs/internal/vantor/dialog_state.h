// The state of the dialogs over a full-screen game, for the main window and the tests.
#pragma once

#include <cstdint>

#include "vantor/base.h"

class MvDirectXDialog;

namespace VANTOR {

struct DialogState {
  std::int32_t fullScreenDialogSupport = 0;  // nesting counter; may go below 0 when unbalanced
  LIST<MvDirectXDialog*> fullScreenDialogs;  // the modal ones running, innermost last
};

// Made on first use; ResetKernelState puts it back.
DialogState& Dialogs();

}  // namespace VANTOR
