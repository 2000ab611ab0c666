// The benchmarks' display: the real 2D backend module on the headless desktop and the virtual
// clock, 32 bits per pixel, in a window of its own, with the kernel's primary surface and back
// buffer made, as a display environment would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "vantor/kernel_internal.h"
#include "vantor/kernel_state.h"
#include "vantor/platform.h"
#include "vantor/surface.h"

namespace bench {

// One memcpy of a 640 x 480 x 32 frame: the yardstick of the display benchmarks. What it copies is
// read back into a sink, so that no copy is left out.
struct FrameCopy {
  static constexpr std::size_t kPixels = 640 * 480;
  static inline volatile unsigned long sink = 0;
  std::vector<std::uint32_t> from = std::vector<std::uint32_t>(kPixels, 0x123456);
  std::vector<std::uint32_t> to = std::vector<std::uint32_t>(kPixels);
  void operator()() {
    std::memcpy(to.data(), from.data(), to.size() * sizeof to[0]);
    sink = sink + to[sink & 1023];
  }
};

inline LRESULT PlaneWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// False when the module cannot be loaded or the display cannot be made.
inline bool StartPlaneDisplay(int width, int height) {
  vt::ResetPlatform();
  if (!vt::SelectDriver("headless")) return false;
  vt::UseVirtualClock(true);
  VANTOR::ResetKernelState();
  VANTOR::KernelState& k = VANTOR::Kernel();
  k.screenWidth = width;
  k.screenHeight = height;
  k.zResolution = height;
  VANTOR::SetPlayfield(CRect(0, 0, width, height));
  if (!VANTOR::LoadEngine(0, &k.pEngine) || !k.pEngine) return false;
  WNDCLASSA wc{};
  wc.lpfnWndProc = PlaneWindowProc;
  wc.lpszClassName = "BenchDisplayWindow";
  if (!RegisterClassA(&wc)) return false;
  const HWND window = CreateWindowExA(0, "BenchDisplayWindow", "bench", WS_POPUP | WS_VISIBLE, 0, 0, width, height,
                                      nullptr, nullptr, nullptr, nullptr);
  return window && k.pEngine->Initialize(width, height, 32, true, window) &&
         k.primarySurface.CreatePrimary(&k.backBuffer);
}

// The kernel's surfaces go before the kernel and the platform are reset.
inline void StopPlaneDisplay() {
  VANTOR::KernelState& k = VANTOR::Kernel();
  k.primarySurface = MvSurface();
  k.backBuffer = MvSurface();
  k.windowSurface = MvSurface();
  VANTOR::ResetKernelState();
  vt::ResetPlatform();
}

}  // namespace bench
