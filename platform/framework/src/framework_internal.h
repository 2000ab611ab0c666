// What the framework's sources share and nobody else sees.
#pragma once

#include <string>

#include "vantor/cwnd.h"
#include "vantor/win32.h"

namespace vt::fw {

// The window procedure of every framework-routed window class.
LRESULT FrameworkWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Registers a window class whose windows go through FrameworkWndProc, with defaultProc as the
// procedure CWnd::DefWindowProc calls; does nothing when the class exists. False on failure.
bool EnsureFrameworkClass(const char* className, WNDPROC defaultProc, UINT classStyle);

// Registers "BUTTON", "STATIC" and "EDIT" when they are missing (after a platform reset too).
bool EnsureControlClasses();

// What a framework control window is; None for any other window.
enum class ControlKind { None, PushButton, DefPushButton, CheckBox, Static, Edit };
ControlKind KindOfControl(HWND hwnd);
BOOL ControlChecked(HWND hwnd);  // check boxes

// Paints a dialog window and its controls (the template's items) into a frame and presents it
// for the dialog window. The caption and frame are the desktop's; this is the client area.
struct DialogTemplate;
void PaintDialog(HWND dialog, const DialogTemplate& t);

// Deletes FromHandle's stand-in objects of windows that are gone.
void SweepTemporaryObjects();

// Lower-case copy, for class names (compared without case).
std::string LowerName(const char* name);

}  // namespace vt::fw

struct CWndAccess {
  static WNDPROC& SuperProc(CWnd& wnd) { return wnd.superProc_; }
};
