// What the platform layer offers beyond the Win32-shaped calls: choosing the clock and the driver,
// handing a frame to the screen, feeding input in, and the Linux ends of files, modules and processes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "vantor/win32.h"

namespace vt {

// ---------------------------------------------------------------------------------------------
// Clock. GetTickCount and Sleep go through one clock. The real one is monotonic milliseconds; the
// virtual one advances only through Sleep or AdvanceClock, so that waits in tests take no time.
// ---------------------------------------------------------------------------------------------
void UseVirtualClock(bool on);
bool UsingVirtualClock();
void AdvanceClock(DWORD milliseconds);  // virtual clock only; wraps as the tick count does
void SetVirtualTime(DWORD milliseconds);

// ---------------------------------------------------------------------------------------------
// Driver. The desktop behind the Win32 layer: "headless" (simulated, for tests and servers) or
// "sdl" (a real window). Chosen at the first platform call from VANTOR_DRIVER, else "sdl" where a
// display exists and "headless" otherwise. SelectDriver replaces the driver (tests call it first);
// it answers false for an unknown name (last error ERROR_INVALID_PARAMETER) or a driver that
// cannot start (ERROR_GEN_FAILURE), keeping the current one.
// ---------------------------------------------------------------------------------------------
bool SelectDriver(std::string_view name);
const char* DriverName();
// Tears down every window, the message queue and the driver; the next platform call starts afresh
// with a new driver. Tests call it between cases. No window hears of it (no WM_DESTROY), and
// window classes stay registered.
void ResetPlatform();

// ---------------------------------------------------------------------------------------------
// Presentation: a backend hands the platform a frame for a window's client area.
// ---------------------------------------------------------------------------------------------
enum class PixelFormat : std::uint8_t {
  RGB565,    // 16 bits per pixel
  XRGB8888,  // 32 bits per pixel, blue in the low byte
};
// The bytes one pixel takes; 0 for a value that names no format.
constexpr int BytesPerPixel(PixelFormat format) {
  switch (format) {
    case PixelFormat::RGB565: return 2;
    case PixelFormat::XRGB8888: return 4;
  }
  return 0;
}
struct FrameView {
  const void* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;  // bytes per row
  PixelFormat format = PixelFormat::XRGB8888;
};
// A frame that can be read: pixels, a positive size, a known format and rows at least a row of
// pixels apart.
constexpr bool ValidFrame(const FrameView& frame) {
  const int bpp = BytesPerPixel(frame.format);
  return frame.pixels && frame.width > 0 && frame.height > 0 && bpp > 0 &&
         std::int64_t{frame.pitch} >= std::int64_t{frame.width} * bpp;
}
// Shows the frame in the client area of hwnd (scaled to it where the sizes differ). False for a
// window that does not exist or a frame that is not valid.
bool PresentFrame(HWND hwnd, const FrameView& frame);
// The redraw view: while rectangles are set, every frame presented shows them tinted (half way to
// magenta), in a copy; the frame handed in is never changed. Rectangles are in the frame's pixels
// and cut to it. An empty set (count 0) turns the tint off.
void TintWhenPresenting(const RECT* rects, std::size_t count);

// ---------------------------------------------------------------------------------------------
// Recorded runs. VANTOR_RECORD=file writes what the desktop delivers to the program (every input
// event, every change in the clock's answers, the seed of its random numbers) to file, in the text
// form that platform/win32/src/recording_format.h describes; VANTOR_REPLAY=file runs the program on
// the headless desktop and gives it exactly that again (a recording without clock lines: on the
// virtual clock from 0, each event at its time); both at once record the replay.
// VANTOR_FRAME_HASHES=file writes a hash of every frame presented, one line each;
// VANTOR_LAST_FRAME_PNG=file saves the last frame presented as a PNG when the program ends (a
// failure is told on stderr; the exit code stays the program's). Read at the first platform call;
// a recording that cannot be read ends the program at once with exit code 1, naming the file and
// the line at fault.
// ---------------------------------------------------------------------------------------------
std::uint64_t RunSeed();  // the seed for the program's random numbers: new each run, or replayed
bool Replaying();

// ---------------------------------------------------------------------------------------------
// Input: what a driver (or a test, through the headless driver) reports happened on the desktop.
// The platform turns it into the messages the desktop sends: mouse messages to the window under
// the cursor (or the capture; WM_MOUSEWHEEL too, with screen coordinates in lParam and the turn in
// the high word of wParam), key messages to the focus window (WM_SYSKEYDOWN while Alt is held),
// WM_ACTIVATEAPP on activation changes, WM_CLOSE from the close box, WM_DISPLAYCHANGE on a new mode.
// Coordinates are screen coordinates.
// ---------------------------------------------------------------------------------------------
namespace input {
enum class Button : std::uint8_t { Left, Right, Middle };
void MouseMove(int x, int y);
void MouseButton(Button button, bool down);
void MouseWheel(int delta);  // a turn of the wheel: 120 a notch, positive away from the user
void Key(int virtualKey, bool down);  // auto-repeat: down again without an up
void Text(std::string_view utf8);     // characters the keyboard produced outside key messages
void Activate(HWND hwnd, bool active);
void CloseRequested(HWND hwnd);
void Minimize(HWND hwnd);
void Restore(HWND hwnd);
void WindowMovedByUser(HWND hwnd, int x, int y);  // new top-left of the window rectangle
void DisplayChanged();                            // the driver's desktop mode changed
}  // namespace input

// ---------------------------------------------------------------------------------------------
// Files and paths. '\' becomes '/'; a path that starts with a drive letter ("C:") is taken as
// absolute from the root of the file system.
// ---------------------------------------------------------------------------------------------
std::string NativePath(std::string_view path);
// fopen over NativePath, for regular files only: anything else (a FIFO, whose opening would wait
// for a writer, a device, a folder) is refused at once, errno EINVAL (EISDIR for a folder).
std::FILE* OpenFile(const char* path, const char* mode);
std::string ExecutablePath();                              // full path of the running program

// ---------------------------------------------------------------------------------------------
// Processes: a program started without a shell, each argument passed unchanged. The handle is
// waitable (WaitForSingleObject) and becomes set when the process ends; CloseHandle frees it.
// Null when the program cannot be started.
// ---------------------------------------------------------------------------------------------
HANDLE StartProcess(const std::string& program, const std::string& argument);

// ---------------------------------------------------------------------------------------------
// Signals. After EndOnSignals (the framework's program entry calls it), SIGINT and SIGTERM end the
// program in an orderly way: the next look at the message queue finds the quit message, with exit
// code 128 + the signal's number. A second signal before that ends the process at once.
// ---------------------------------------------------------------------------------------------
void EndOnSignals();
bool SignalPending();    // a signal came that the queue has not turned into the quit message yet
int TakePendingSignal();  // that signal's number, now taken; 0 when none
int EndingSignal();       // the signal that ended the program's run; 0 while none has

// ---------------------------------------------------------------------------------------------
// Warnings: a box with an OK button. The SDL driver shows a real message box; the headless
// driver records it and returns at once.
// ---------------------------------------------------------------------------------------------
void ShowWarningBox(const char* caption, const char* text);

// ---------------------------------------------------------------------------------------------
// Reports. The platform and the libraries never write to the terminal themselves: a problem worth
// knowing about (a file that cannot be written, a library's complaint) is one line handed to Warn,
// which keeps it as the last report and passes "WARNING: " + the line to the program's sink (the
// kernel writes it to its trace). Without a sink the line is only kept. What is meant for the
// person at the terminal (a program's user: why it cannot start, where its picture was saved) goes
// through TellUser, which writes the line to standard error.
// ---------------------------------------------------------------------------------------------
using ReportSink = void (*)(const char* line);
ReportSink SetReportSink(ReportSink sink);  // null: keep reports only; answers the sink it replaces
void Warn(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string LastWarning();  // the last line given to Warn, without the prefix; empty when none
void TellUser(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace vt
