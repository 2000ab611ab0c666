// vantor_test_pattern: opens a 640x480 window through the platform layer and shows moving colour
// bars at about 60 frames a second until the window is closed or Escape is pressed.
#include <cstdint>
#include <cstdio>

#include "pattern.h"
#include "vantor/platform.h"
#include "vantor/win32.h"

namespace {

LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

HWND OpenWindow() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = WindowProc;
  wc.lpszClassName = "VantorTestPattern";
  if (!RegisterClassA(&wc)) return nullptr;
  const DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
  RECT frame{0, 0, test_pattern::kWidth, test_pattern::kHeight};
  AdjustWindowRectEx(&frame, style, FALSE, 0);
  return CreateWindowExA(0, wc.lpszClassName, "Vantor test pattern", style, 64, 64, frame.right - frame.left,
                         frame.bottom - frame.top, nullptr, nullptr, nullptr, nullptr);
}

bool g_quit = false;  // WM_QUIT has been taken from the queue

// Handles what is queued; false once the program should stop.
bool DispatchPending() {
  MSG msg;
  while (!g_quit && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      g_quit = true;
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return !g_quit;
}

vt::FrameView View(const test_pattern::Pixels& pixels) {
  return {pixels.data(), test_pattern::kWidth, test_pattern::kHeight,
          test_pattern::kWidth * static_cast<int>(sizeof(std::uint32_t)), vt::PixelFormat::XRGB8888};
}

// Runs the pattern until the window closes.
int RunPattern(HWND hwnd, test_pattern::Pixels& pixels) {
  const DWORD start = GetTickCount();
  int frames = 0;
  while (DispatchPending() && IsWindow(hwnd)) {
    DWORD elapsed = GetTickCount() - start;
    test_pattern::DrawPattern(pixels, elapsed);
    vt::PresentFrame(hwnd, View(pixels));
    ++frames;
    // Paced against the start, so that a slow frame does not push every later one back.
    DWORD due = static_cast<DWORD>(static_cast<long long>(frames) * 1000 / 60);
    DWORD now = GetTickCount() - start;
    if (due > now) Sleep(due - now);
  }
  return frames;
}

}  // namespace

int main() {
  HWND hwnd = OpenWindow();
  if (!hwnd) {
    std::fprintf(stderr, "vantor_test_pattern: cannot open the window (error %u)\n", GetLastError());
    return 1;
  }
  test_pattern::Pixels pixels;
  int frames = RunPattern(hwnd, pixels);
  std::printf("vantor_test_pattern: %d frames on the %s driver\n", frames, vt::DriverName());
  if (IsWindow(hwnd)) DestroyWindow(hwnd);
  DispatchPending();  // the quit message its WM_DESTROY posted
  return 0;
}
