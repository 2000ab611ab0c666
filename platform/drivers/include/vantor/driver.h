// The device interface between the Win32 layer and a desktop. The Win32 layer keeps every window,
// the message queue, focus, capture and key state; a driver only mirrors top-level windows on its
// desktop, shows frames, moves the cursor and reports what the user did through vt::input.
#pragma once

#include <memory>
#include <string>

#include "vantor/platform.h"
#include "vantor/win32.h"

namespace vt {

struct DisplayMode {
  int width = 640;
  int height = 480;
  int bitsPerPixel = 32;
  int refreshRate = 60;
};

// What a driver is told about a top-level window.
struct NativeWindow {
  HWND hwnd = nullptr;
  std::string title;
  RECT windowRect{};  // screen coordinates, frame included
  RECT clientRect{};  // screen coordinates of the client area
  DWORD style = 0;
  DWORD exStyle = 0;
  bool visible = false;
  bool minimized = false;
  bool maximized = false;
  bool popup = false;  // WS_POPUP: no frame of its own
  bool topmost = false;
};

class Driver {
 public:
  virtual ~Driver() = default;
  virtual const char* Name() const = 0;

  // Desktop. CurrentMode is what the screen shows now; RegistryMode what the desktop returns to
  // (the two differ while a full-screen mode is set). SetMode sets a full-screen mode for the
  // window (false: the driver cannot); RestoreMode gives the desktop its own mode back.
  virtual DisplayMode CurrentMode() = 0;
  virtual DisplayMode RegistryMode() = 0;
  virtual bool SetMode(const DisplayMode& mode, HWND fullScreenWindow) = 0;
  virtual void RestoreMode() = 0;
  virtual std::string AdapterName() = 0;

  // Top-level windows, mirrored from the Win32 layer on every change.
  virtual void WindowCreated(const NativeWindow& window) = 0;
  virtual void WindowChanged(const NativeWindow& window) = 0;
  virtual void WindowDestroyed(HWND hwnd) = 0;
  virtual void Present(HWND hwnd, const FrameView& frame) = 0;

  // Events: PumpEvents turns what happened since the last call into vt::input calls and returns
  // at once. WaitEvents returns when an event may be there or after the given milliseconds.
  virtual void PumpEvents() = 0;
  virtual void WaitEvents(DWORD milliseconds) = 0;

  // Cursor and keyboard.
  virtual void ShowCursor(bool visible) = 0;
  virtual void WarpCursor(int screenX, int screenY) = 0;
  virtual void Beep() = 0;

  // A warning box with one OK button.
  virtual void ShowWarningBox(const char* caption, const char* text) = 0;

  // A backend is about to draw with a GL context of its own on this thread: a driver that uses GL
  // to show frames stops doing so (one thread has one current context), and shows them without it
  // from now on.
  virtual void YieldGl() {}
};

// Factories, one per driver. Null when the driver cannot start here (no display for "sdl").
std::unique_ptr<Driver> CreateHeadlessDriver();
std::unique_ptr<Driver> CreateSdlDriver();

// The driver the Win32 layer runs on (never null after the first platform call).
Driver& CurrentDriver();

}  // namespace vt
