// The simulated desktop behind the headless driver: a screen of settable size and colour depth,
// scripted mouse and keyboard input, and every presented frame kept for inspection. Tests,
// tools and servers use it; nothing here opens a window or touches a display.
//
// Scripted input goes through the same path a real desktop's events take (vt::input), so the
// messages arrive queued exactly as they would from a user: pump them with PeekMessageA or
// GetMessageA. All calls are for the one application thread and require the headless driver to
// be the current one (vt::SelectDriver("headless")); otherwise they do nothing and return empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "vantor/driver.h"
#include "vantor/platform.h"
#include "vantor/win32.h"

namespace vt::headless {

// True while the current driver is the headless one.
bool Active();

// ---------------------------------------------------------------------------------------------
// Desktop. The desktop's own mode starts at 1024x768, 32 bits per pixel, 60 Hz.
// SetDesktopMode changes it as if the user had: the current mode follows (unless a full-screen
// mode set through ChangeDisplaySettingsA is in force) and WM_DISPLAYCHANGE goes to every
// top-level window when the current mode changed. Refused (false) for sizes below 1x1 or depths
// other than 8, 16, 24 and 32.
// ---------------------------------------------------------------------------------------------
bool SetDesktopMode(const DisplayMode& mode);
DisplayMode Desktop();  // the desktop's own mode (what EnumDisplaySettings calls the registry one)

// ---------------------------------------------------------------------------------------------
// Scripted input, screen coordinates.
// ---------------------------------------------------------------------------------------------
void MoveMouse(int x, int y);
void PressButton(input::Button button = input::Button::Left);
void ReleaseButton(input::Button button = input::Button::Left);
void Click(int x, int y, input::Button button = input::Button::Left);  // move, press, release
void KeyDown(int virtualKey);
void KeyUp(int virtualKey);
void PressKey(int virtualKey);  // down then up
// Types printable ASCII, '\n' (Enter), '\t', '\b' and '\x1b' as key presses on a US layout,
// holding Shift where the character needs it, so TranslateMessage makes the characters.
// Characters it cannot type are skipped; the count typed is returned.
std::size_t TypeText(const std::string& ascii);

// The user switching to one of our windows (Activate) or to another program (Deactivate).
void Activate(HWND hwnd);
void Deactivate(HWND hwnd);
void Close(HWND hwnd);     // the close box
void Minimize(HWND hwnd);  // the minimise box / task bar
void Restore(HWND hwnd);

// Called when GetMessageA (or WaitMessage) finds nothing to do and would wait for the user. The
// hook scripts the next input, advances the clock or posts a message, and returns true to go
// on waiting (the queue is then looked at again) or false to give up: the wait then posts
// WM_QUIT so that the loop ends. Without a hook the wait reports it (vt::Warn) and posts WM_QUIT,
// so a headless program never hangs. An empty function removes the hook.
void SetIdleHook(std::function<bool()> hook);

// ---------------------------------------------------------------------------------------------
// Frames: every PresentFrame is copied here, converted to XRGB8888 and at the frame's own size.
// ---------------------------------------------------------------------------------------------
struct Frame {
  HWND hwnd = nullptr;
  DWORD time = 0;  // GetTickCount when presented
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // XRGB8888, rows top to bottom, width per row
  std::uint32_t Pixel(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
};
// References and pointers stay good until the next present, SetFrameCapacity or ClearFrames.
// Full-size frames are large (640x480 is 1.2 MB): a long run may lower the capacity.
const std::vector<Frame>& Frames();  // oldest first, at most FrameCapacity()
std::size_t FrameCount();            // every frame ever presented since the driver started
void SetFrameCapacity(std::size_t frames);  // default 64 (a long run keeps the newest); 0 keeps none
std::size_t FrameCapacity();
const Frame* LastFrame(HWND hwnd = nullptr);  // null hwnd: the last of any window
void ClearFrames();

// Saves a frame as a PNG file, making its folder when missing. False, with the reason given to
// vt::Warn and as the last error, when the frame is not valid or the file cannot be written. Works
// under any driver, so a tool can save what it drew.
bool SaveFramePng(const Frame& frame, const std::string& path);
bool SaveFramePng(const FrameView& frame, const std::string& path);

// ---------------------------------------------------------------------------------------------
// What the program showed the user.
// ---------------------------------------------------------------------------------------------
const std::vector<std::pair<std::string, std::string>>& Warnings();  // caption, text
bool CursorVisible();
POINT CursorPosition();
int Beeps();
// Windows as the driver was told about them (top-level windows only).
std::vector<NativeWindow> Windows();

}  // namespace vt::headless
