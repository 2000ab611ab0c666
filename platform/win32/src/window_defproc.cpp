// The default window procedure: what a window does with the messages its own procedure leaves.
#include <algorithm>
#include <cstring>

#include "window_internal.h"

using namespace vt::core;

namespace {

LRESULT SysCommand(HWND hwnd, WPARAM command) {
  switch (command & 0xFFF0) {  // the low four bits are the system's own
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
    case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
    case SC_CLOSE: SendMessageA(hwnd, WM_CLOSE, 0, 0); break;
    default: break;
  }
  return 0;
}

LRESULT CopyText(const Window& w, WPARAM size, LPARAM buffer) {
  auto* out = reinterpret_cast<char*>(buffer);
  if (!out || size == 0) return 0;
  std::size_t n = std::min<std::size_t>(w.text.size(), size - 1);
  std::memcpy(out, w.text.data(), n);
  out[n] = '\0';
  return static_cast<LRESULT>(n);
}

}  // namespace

LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  switch (message) {
    case WM_NCCREATE:
      return TRUE;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      return SysCommand(hwnd, wParam);
    case WM_SYSKEYDOWN:
      // Alt+F4 closes the top-level window, through the same path as the close box.
      if (wParam == static_cast<WPARAM>(VK_F4) && (lParam & KF_ALTDOWN_LPARAM)) {
        SendMessageA(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_PAINT:
      ValidateRect(hwnd, nullptr);
      return 0;
    case WM_SETTEXT: {
      auto* text = reinterpret_cast<const char*>(lParam);
      w->text = text ? text : "";
      Mirror(hwnd);
      return TRUE;
    }
    case WM_GETTEXT:
      return CopyText(*w, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    default:
      return 0;
  }
}

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

// Dialog windows close as if Cancel had been pressed and say they have no default button; the
// rest is the default window procedure. The dialog logic itself belongs to the framework.
LRESULT DefDlgProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      return 0;
    case DM_GETDEFID:
      return 0;
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}
