// The benchmarks' display: the real 2D backend module on the headless desktop and the virtual
// clock, 32 bits per pixel, in a window of its own, with the kernel's primary surface and back
// buffer made, as a display environment would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "vantor/kernel_internal.h"
#include "vantor/kernel_state.h"
#include "vantor/overlay.h"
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

// For the life of the object the registry is a folder of the run's own (VANTOR_REGISTRY_DIR), so
// that whatever the kernel would keep leaves the user's settings untouched; the folder goes at the
// end.
class ScratchRegistry {
 public:
  explicit ScratchRegistry(const std::string& name) {
    std::error_code ec;
    folder_ = std::filesystem::temp_directory_path(ec) / name;
    std::filesystem::create_directories(folder_, ec);
    setenv("VANTOR_REGISTRY_DIR", folder_.c_str(), 1);
  }
  ~ScratchRegistry() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  ScratchRegistry(const ScratchRegistry&) = delete;
  ScratchRegistry& operator=(const ScratchRegistry&) = delete;

 private:
  std::filesystem::path folder_;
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

// Squares of colours over the whole width x height screen, on the deepest layer: the background
// the sprite and slider scenes move over. The caller registers it.
inline void PaintSquares(MvOverlay& background, int width, int height) {
  background.Init(width, height, true);
  constexpr int kSquare = 40;
  for (int y = 0; y < height; y += kSquare) {
    for (int x = 0; x < width; x += kSquare) {
      const unsigned long colour = static_cast<unsigned long>((x * 255 / width) << 16 | (y * 255 / height) << 8 | 0x60);
      background.DrawRect(RECT{x, y, x + kSquare, y + kSquare}, colour, colour);
    }
  }
  background.SetZPos(VANTOR::ScrZRes());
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
