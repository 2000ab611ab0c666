// The 3D backend against the 2D one in one run, both loaded as the kernel loads them, at 640 x 480
// x 32 on the headless desktop: the sprite scene's whole frame (a full-screen background and 200
// keyed 32 x 32 sprites, then Flip), the same frame presented scaled to a 1920 x 1440 window (the
// 2D side scales on the CPU with its own scaling blit, as a software presenter must), and 200
// alpha-masked 64 x 64 blits. Every ratio is the 2D side's time over the 3D side's, the median over
// interleaved rounds: above 1, the 3D backend is faster. On Mesa's software renderer it is not
// expected to win; the figures say by how much it loses there.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "blit/blit.h"
#include "harness.h"
#include "vantor/backend.h"
#include "vantor/headless.h"
#include "vantor/module_exports.h"
#include "vantor/platform.h"
#include "vantor/rgb_image.h"
#include "vantor/win32.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kSprites = 200;
constexpr int kMasked = 200;

// What the software renderer is held to: the 3D backend's reason to be is a GPU, and on Mesa's
// llvmpipe it only has to stay usable.
constexpr double kSoftwareFloor = 0.05;

bench::Targets targets({30, 7, 3, 26, 0});

struct SurfaceDeleter {
  void operator()(ISURFACE* s) const {
    if (s) s->Release();
  }
};
using Surface = std::unique_ptr<ISURFACE, SurfaceDeleter>;

LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// One backend with its window, flipping pair and the scene's surfaces.
struct Side {
  explicit Side(const char* name) : module(name) {}

  const char* module;
  IENGINE* engine = nullptr;
  HWND window = nullptr;
  Surface primary, back, background, sprite, masked;
  std::vector<POINT> at;  // sprite positions

  Surface Make(int w, int h) {
    ISURFACE* s = nullptr;
    if (engine->CreateSurface(&s)) s->Create(w, h);
    return Surface(s);
  }

  bool Start(const std::string& dir) {
    HMODULE handle = LoadLibraryA((dir + "/" + module).c_str());
    if (!handle) return false;
    auto create = reinterpret_cast<CreateEngineFunction>(GetProcAddress(handle, kCreateEngineExport));
    engine = create ? create() : nullptr;
    if (!engine) return false;
    window = CreateWindowExA(0, "DepthBenchWindow", module, WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr,
                             nullptr, nullptr, nullptr);
    if (!window || !engine->Initialize(kWidth, kHeight, 32, true, window)) return false;
    primary = Make(kWidth, kHeight);
    back = Make(kWidth, kHeight);
    if (!primary->CreatePrimary(back.get())) return false;
    // A background of stripes, a sprite that is a disc on magenta, a 64 x 64 sprite whose mask
    // has clear, opaque and partial runs.
    background = Make(kWidth, kHeight);
    for (int y = 0; y < kHeight; y += 16) {
      RECT r{0, y, kWidth, y + 16};
      background->DrawRect(&r, RGB(y & 255, 80, 255 - (y & 255)), RGB(y & 255, 80, 255 - (y & 255)));
    }
    sprite = Make(32, 32);
    std::vector<MvColorPoint> points;
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        const bool in = (x - 16) * (x - 16) + (y - 16) * (y - 16) < 196;
        points.push_back(in ? MvColorPoint{200, static_cast<std::uint8_t>(x * 8), 40, x, y}
                            : MvColorPoint{255, 0, 255, x, y});
      }
    }
    sprite->SetPixels(points.data(), static_cast<unsigned>(points.size()));
    sprite->SetColorKey(RGB(255, 0, 255));
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "vantor_depth_bench_mask.png";
    if (!std::filesystem::exists(file)) {
      std::vector<std::uint32_t> argb(64 * 64);
      for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
          const std::uint32_t a = x < 24 ? 0 : x < 48 ? 255 : static_cast<std::uint32_t>((x - 48) * 16);
          argb[y * 64 + x] = a << 24 | 0x3080C0u | static_cast<std::uint32_t>(y * 4);
        }
      }
      SaveImageFile(file.string().c_str(), argb.data(), 64, 64, 64, true);
    }
    masked = Make(1, 1);
    if (!masked->LoadFile(file.string().c_str(), true, false)) return false;
    unsigned seed = 2024;
    for (int i = 0; i < kSprites; ++i) {
      seed = seed * 1103515245u + 12345u;
      const int x = static_cast<int>((seed >> 8) % (kWidth - 32));
      seed = seed * 1103515245u + 12345u;
      at.push_back(POINT{x, static_cast<int>((seed >> 8) % (kHeight - 32))});
    }
    return true;
  }

  void Frame() {
    back->BltFast(background.get(), 0, 0, nullptr);
    for (const POINT& p : at) back->BltFast(sprite.get(), p.x, p.y, nullptr);
    primary->Flip();
  }

  void Masked() {
    for (int i = 0; i < kMasked; ++i) {
      back->BltFast(masked.get(), (i * 37) % (kWidth - 64), (i * 53) % (kHeight - 64), nullptr);
    }
    back->WaitForBlitToComplete();
  }
};

}  // namespace

int main() {
  vt::SelectDriver("headless");
  vt::UseVirtualClock(true);
  vt::headless::SetFrameCapacity(1);  // each side pays for the copy of what it presents, once
  WNDCLASSA wc{};
  wc.lpfnWndProc = WindowProc;
  wc.lpszClassName = "DepthBenchWindow";
  RegisterClassA(&wc);
  const std::string dir = std::filesystem::path(vt::ExecutablePath()).parent_path().string();
  Side plane{"RELEASE_PlaneSurface.dll"};
  Side depth{"RELEASE_DepthSurface.dll"};
  if (!plane.Start(dir) || !depth.Start(dir)) {
    std::fprintf(stderr, "cannot start both backends: %s\n", vt::LastWarning().c_str());
    return 1;
  }
  std::printf("vantor_bench_depth: %s\n", depth.engine->GetVersionString());
  std::printf("  against %s; above 1 the 3D backend is faster\n\n", plane.engine->GetVersionString());

  auto ratio = [](auto ours, auto theirs) {
    const long oursCalls = bench::Calls(ours);
    const long theirsCalls = bench::Calls(theirs);
    return bench::MedianRatio(ours, oursCalls, theirs, theirsCalls);
  };

  targets.Report("sprite-frame-640x480", ratio([&] { depth.Frame(); }, [&] { plane.Frame(); }),
                 "the 2D backend's frame", bench::Goal::SpeedAtLeast, kSoftwareFloor);

  // The large window: the 3D side scales on the GPU as it presents; the 2D side presents, and its
  // frame is scaled to the window on the CPU by the 2D renderer's own scaling blit.
  MoveWindow(depth.window, 0, 0, 1920, 1440, FALSE);
  std::vector<std::uint32_t> large(1920 * 1440);
  const plane::blit::Pixels out{reinterpret_cast<std::uint8_t*>(large.data()), 1920, 1440, 1920 * 4,
                                vt::PixelFormat::XRGB8888};
  auto planeScaled = [&] {
    plane.Frame();
    const vt::headless::Frame* f = vt::headless::LastFrame(plane.window);
    if (!f) return;
    plane::blit::Source src;
    src.pixels = plane::blit::ConstPixels(reinterpret_cast<const std::uint8_t*>(f->pixels.data()), f->width,
                                          f->height, f->width * 4, vt::PixelFormat::XRGB8888);
    const RECT whole{0, 0, 1920, 1440};
    plane::blit::BlitScaled(out, whole, whole, src, RECT{0, 0, f->width, f->height});
  };
  targets.Report("sprite-frame-scaled-1920x1440", ratio([&] { depth.Frame(); }, planeScaled),
                 "2D frame + CPU scaling", bench::Goal::SpeedAtLeast, kSoftwareFloor);
  MoveWindow(depth.window, 0, 0, kWidth, kHeight, FALSE);

  targets.Report("masked-200-64x64", ratio([&] { depth.Masked(); }, [&] { plane.Masked(); }),
                 "the 2D backend's blits", bench::Goal::SpeedAtLeast, kSoftwareFloor);
  return targets.Summary();
}
