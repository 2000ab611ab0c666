// vantor_test_pattern: opens a 640x480 window through the platform layer and shows moving colour
// bars at about 60 frames a second, then saves the last frame as a PNG when asked (or always when
// running headless, where nobody sees the window).
//
//   vantor_test_pattern [--seconds N] [--png FILE] [--headless]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "pattern.h"
#include "vantor/headless.h"
#include "vantor/platform.h"
#include "vantor/win32.h"

namespace {

struct Options {
  double seconds = 5;
  std::string png;
  bool headless = false;
};

void Usage(std::FILE* out) {
  std::fprintf(out, "usage: vantor_test_pattern [--seconds N] [--png FILE] [--headless]\n");
}

// False (after saying why) for arguments that make no sense.
bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--seconds" && hasValue) {
      char* end = nullptr;
      options.seconds = std::strtod(argv[++i], &end);
      if (*end != '\0' || !(options.seconds >= 0 && options.seconds <= 24 * 3600)) {
        std::fprintf(stderr, "vantor_test_pattern: --seconds wants a number from 0 to 86400, not '%s'\n", argv[i]);
        return false;
      }
    } else if (arg == "--png" && hasValue) {
      options.png = argv[++i];
      if (options.png.empty()) {
        std::fprintf(stderr, "vantor_test_pattern: --png wants a file name\n");
        return false;
      }
    } else if (arg == "--help" || arg == "-h") {
      Usage(stdout);
      std::exit(0);
    } else {
      std::fprintf(stderr, "vantor_test_pattern: unknown or incomplete option '%s'\n", arg.c_str());
      Usage(stderr);
      return false;
    }
  }
  return true;
}

LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(hwnd);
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

// Runs the pattern for the given time or until the window closes; the last frame stays in pixels.
int RunPattern(HWND hwnd, double seconds, test_pattern::Pixels& pixels) {
  const DWORD duration = static_cast<DWORD>(seconds * 1000);
  const DWORD start = GetTickCount();
  int frames = 0;
  while (DispatchPending() && IsWindow(hwnd)) {
    DWORD elapsed = GetTickCount() - start;
    if (elapsed >= duration && frames > 0) break;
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

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) return 2;
  if (options.headless && !vt::SelectDriver("headless")) {
    std::fprintf(stderr, "vantor_test_pattern: the headless driver cannot start\n");
    return 1;
  }
  bool headless = std::strcmp(vt::DriverName(), "headless") == 0;
  if (headless) {
    vt::UseVirtualClock(true);           // nobody watches: the seconds pass at once
    vt::headless::SetFrameCapacity(1);  // only the last frame is wanted
  }
  if (options.png.empty() && headless) options.png = "test_pattern.png";

  HWND hwnd = OpenWindow();
  if (!hwnd) {
    std::fprintf(stderr, "vantor_test_pattern: cannot open the window (error %u)\n", GetLastError());
    return 1;
  }
  test_pattern::Pixels pixels;
  int frames = RunPattern(hwnd, options.seconds, pixels);
  std::printf("vantor_test_pattern: %d frames on the %s driver\n", frames, vt::DriverName());

  int status = 0;
  if (!options.png.empty()) {
    // Headless, the frame the desktop received is saved, so the picture proves the whole path.
    const vt::headless::Frame* shown = headless ? vt::headless::LastFrame(hwnd) : nullptr;
    bool saved = shown ? vt::headless::SaveFramePng(*shown, options.png)
                       : vt::headless::SaveFramePng(View(pixels), options.png);
    if (saved) {
      std::printf("vantor_test_pattern: last frame saved to %s\n",
                  std::filesystem::absolute(options.png).c_str());
    } else {
      std::fprintf(stderr, "vantor_test_pattern: cannot save the frame to %s\n", options.png.c_str());
      status = 1;
    }
  }
  if (IsWindow(hwnd)) DestroyWindow(hwnd);
  DispatchPending();  // the quit message its WM_DESTROY posted
  return status;
}
