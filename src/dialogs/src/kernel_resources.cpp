// The kernel's resources (its dialog templates) and the module state that finds them.
#include "vantor/kernel_dialogs.h"
#include "vantor/module_exports.h"
#include "vantor/resources.h"

namespace {

using vt::fw::DialogTemplate;

constexpr DWORD kModalFrameStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_MODALFRAME;  // 0x80C800C0
// Fails the build if a flag is added or dropped above, since both templates share this style.
static_assert(kModalFrameStyle == 0x80C800C0);

// Sizes are in dialog units: the button is centred, 68 + 50 + 68 = 186. The text starts empty and
// is filled from m_text by ErrorMessageDlg::DoDataExchange.
const DialogTemplate kErrorDialog{
    VANTOR::kErrorDialogId, "Error", kModalFrameStyle, "MS Sans Serif", 8, 0, 0, 186, 90,
    {{IDOK, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 68, 66, 50, 14, "OK"},
     {VANTOR::kErrorTextId, "STATIC", SS_CENTER, 14, 14, 159, 49, ""}}};

// Escape sends IDCANCEL, so it counts as Play Anyway. The upper buttons end at 106 + 96 = 202, as
// does the wide one below, 7 + 195.
const DialogTemplate kDriverWarningDialog{
    VANTOR::kDriverWarningDialogId, "Warning! Display Device Detected", kModalFrameStyle, "MS Sans Serif", 8, 0, 0,
    209, 135,
    {{IDOK, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 7, 94, 96, 14, "Exit Program"},
     {VANTOR::kDriverWarningNeverAgainId, "BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 13, 80, 121, 10,
      "Never display this message again"},
     {VANTOR::kDriverWarningTextId, "STATIC", SS_LEFT, 22, 7, 165, 65, "Warning Text"},
     {IDCANCEL, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 106, 94, 96, 14, "Play Anyway"},
     {VANTOR::kDriverWarningUpdateId, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 7, 110, 195, 14, "Update Driver"}}};

}  // namespace

// The ids must be those the dialog constructors pass on, as a template is looked up by its id.
VT_RESOURCES(VT_RESOURCE(vt::res::kDialog, VANTOR::kErrorDialogId, &kErrorDialog, sizeof kErrorDialog),
             VT_RESOURCE(vt::res::kDialog, VANTOR::kDriverWarningDialogId, &kDriverWarningDialog,
                         sizeof kDriverWarningDialog));

namespace VANTOR {

// Built at the first call and shared by all later ones; ErrorMessage makes it current before
// creating its dialog.
vt::fw::ModuleState& KernelModuleState() {
  // The library that holds this function holds the templates above.
  static vt::fw::ModuleState state{
      vt::ModuleFromAddress(reinterpret_cast<const void*>(&KernelModuleState)), "vantor"};
  return state;
}

}  // namespace VANTOR
