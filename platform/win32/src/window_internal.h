// State shared by the window manager, the message queue, the input path and the desktop calls:
// window records behind opaque handles, activation, focus, capture, the queue and the key tables.
// Everything is for the one application thread.
//
// A window procedure may destroy any window, so no Window* is held across a call into one:
// code looks the handle up again (Find) after every send.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "vantor/driver.h"
#include "vantor/win32.h"

namespace vt::core {

// Frame and caption of a captioned top-level window, as GetSystemMetrics reports them.
constexpr int kFrame = 3;
constexpr int kCaption = 22;

struct WindowClass {
  std::string name;
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int wndExtra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
};

struct Window {
  HWND hwnd = nullptr;
  std::shared_ptr<const WindowClass> cls;
  WNDPROC proc = nullptr;
  DWORD style = 0;  // without the state bits (visible, disabled, minimised, maximised)
  DWORD exStyle = 0;
  std::string text;
  HWND parent = nullptr;  // WS_CHILD windows only
  HWND owner = nullptr;   // top-level windows created with a parent
  std::vector<HWND> children;  // creation order; the last is on top
  LONG_PTR id = 0;
  HINSTANCE instance = nullptr;
  RECT rect{};  // window rectangle: screen coordinates, or the parent's client coordinates
  RECT restoreRect{};
  bool visible = false;
  bool minimized = false;
  bool maximized = false;
  bool restoreMaximized = false;  // minimised from the maximised state
  bool enabled = true;
  bool destroying = false;
  bool needsPaint = false;
  bool erase = false;
  RECT updateRect{};  // client coordinates
  LONG_PTR userData = 0;
  std::vector<LONG_PTR> extra;  // cbWndExtra bytes, LONG_PTR-sized cells
};

// A queued message; key messages carry the key change that GetKeyState sees once it is taken.
struct Queued {
  MSG msg{};
  int keyVk = 0;  // physical key (VK_LSHIFT rather than VK_SHIFT); 0 for none
  bool keyDown = false;
};

using KeyTable = std::array<BYTE, 256>;  // 0x80 down, 0x01 toggled

// Everything that ResetPlatform throws away. Window classes live outside it.
struct State {
  struct Slot {
    std::uint16_t generation = 0;
    std::unique_ptr<Window> window;
  };
  std::vector<Slot> slots;
  std::vector<std::uint32_t> freeSlots;
  std::vector<HWND> zorder;  // top-level windows, front first
  HWND active = nullptr;     // our active top-level window while the application is active
  HWND focus = nullptr;
  HWND capture = nullptr;
  bool appActive = false;

  std::deque<Queued> queue;
  bool quitPosted = false;
  int quitCode = 0;
  DWORD messageTime = 0;
  std::uint64_t serial = 0;  // moves whenever the queue or a paint request changes

  POINT cursor{};
  int cursorCount = 0;
  HCURSOR cursorShape = nullptr;
  KeyTable syncKeys{};   // as of the last message taken from the queue
  KeyTable asyncKeys{};  // as of now
};
State& S();
void ResetState();  // drops every window without a message, empties the queue

// --- Windows -----------------------------------------------------------------------------------
HWND DesktopHandle();
Window* Find(HWND hwnd);  // null for a stale, foreign or null handle
Window* FindOrFail(HWND hwnd);  // same, and sets ERROR_INVALID_WINDOW_HANDLE
inline bool IsTopLevel(const Window& w) { return w.parent == nullptr; }
HWND TopLevelOf(HWND hwnd);
bool HasFrame(DWORD style);
RECT FrameInsets(DWORD style);
RECT ScreenWindowRect(const Window& w);
RECT ScreenClientRect(const Window& w);  // empty at the origin while minimised
bool ReallyVisible(const Window& w);     // it and every ancestor visible
std::vector<HWND> TopLevelWindows();     // snapshot, front first
bool IsDescendant(HWND ancestor, HWND hwnd);  // true also for hwnd == ancestor
void Mirror(HWND hwnd);                  // tells the driver about a top-level window's state
NativeWindow NativeOf(const Window& w);
void Invalidate(Window& w, const RECT* rect, bool erase);

// --- Activation and focus ----------------------------------------------------------------------
void ActivateWindow(HWND topLevel);  // the application becomes active if it was not
void DeactivateApp();                // the user switched to another program
// The active window is going away (hidden, minimised, destroyed): another of ours takes over, or
// the application loses the activation.
void ActivateOtherThan(HWND leaving);
void FocusWindow(HWND hwnd);  // null: nobody; no activation

// --- Messages ----------------------------------------------------------------------------------
LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, int keyVk = 0, bool keyDown = false,
          bool front = false);
void RemoveMessagesOf(HWND hwnd);
void SendToTopLevels(UINT message, WPARAM wParam, LPARAM lParam);

// --- Keys and mouse ----------------------------------------------------------------------------
void ApplyKey(KeyTable& table, int vk, bool down);
HWND WindowFromPoint(POINT screen, bool* nonClient);

}  // namespace vt::core
