// The 3D backend on the SDL driver: a frame it draws and flips in a window is what the X server
// shows there, keyed sprite and all.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "test_support.h"
#include "vantor/backend.h"
#include "vantor/driver.h"
#include "vantor/module_exports.h"
#include "vantor/platform.h"
#include "vantor/win32.h"
#include "x_server.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
// Screen position of the window. It is added to window coordinates whenever a pixel is read back
// from the X server.
constexpr int kX = 900;  // clear of the other window tests' windows
constexpr int kY = 60;

// Compares the three colour bytes and ignores the top one. Each may be off by up to 8 either way,
// so 0x20 matches 0x28 but not 0x29.
bool Near(std::uint32_t a, std::uint32_t b) {
  for (int shift : {0, 8, 16}) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d < -8 || d > 8) return false;
  }
  return true;
}

// Pumps the queue, waiting through the driver, until done() or the deadline.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  // The steady clock keeps the deadline fixed even if the system time is changed during the wait.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    // Asked only after the queue is empty, so the condition sees the effect of the messages just
    // dispatched.
    if (done()) return true;
    vt::CurrentDriver().WaitEvents(10);
  }
  // The condition may have come true during the last wait, and with a limit of zero this is the
  // only time it is asked.
  return done();
}

LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST(DepthWindowTest, TheXServerShowsTheFlippedFrame) {
  VT_REQUIRE_DISPLAY();
  vt::ResetPlatform();
  // The driver is chosen before the first window is created, so the window and the engine's output
  // both belong to it.
  ASSERT_TRUE(vt::SelectDriver("sdl"));
  vt::test::XServer x;
  ASSERT_TRUE(x.Connected());
  HMODULE module = LoadLibraryA((std::string(VT_ENGINE_DIR) + "/RELEASE_DepthSurface.dll").c_str());
  ASSERT_NE(module, nullptr) << vt::LastModuleError();
  auto create = reinterpret_cast<CreateEngineFunction>(GetProcAddress(module, kCreateEngineExport));
  ASSERT_NE(create, nullptr);
  IENGINE* engine = create();
  WNDCLASSA wc{};
  wc.lpfnWndProc = WindowProc;
  wc.lpszClassName = "DepthWindowTest";
  RegisterClassA(&wc);
  HWND window = CreateWindowExA(0, wc.lpszClassName, "depth window test", WS_POPUP | WS_VISIBLE, kX, kY, kWidth,
                                kHeight, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(engine->Initialize(kWidth, kHeight, 32, true, window)) << vt::LastWarning();
  ISURFACE *primary = nullptr, *back = nullptr, *sprite = nullptr;
  ASSERT_TRUE(engine->CreateSurface(&primary) && engine->CreateSurface(&back) && engine->CreateSurface(&sprite));
  ASSERT_TRUE(primary->CreatePrimary(back));
  ASSERT_TRUE(sprite->Create(40, 40));
  RECT all{0, 0, 40, 40}, inner{10, 10, 30, 30};
  sprite->DrawRect(&all, RGB(255, 0, 255), RGB(255, 0, 255));
  sprite->DrawRect(&inner, RGB(255, 128, 0), RGB(255, 128, 0));
  sprite->SetColorKey(RGB(255, 0, 255));
  back->DrawRect(nullptr, RGB(16, 32, 64), RGB(16, 32, 64));
  ASSERT_TRUE(back->BltFast(sprite, 60, 40, nullptr));
  // The X server may show the frame some time after Flip returns, so the pixels are polled for up
  // to five seconds instead of being read once.
  ASSERT_TRUE(primary->Flip());
  // The sprite's orange inside, its keyed border showing the ground.
  const bool shown = PumpUntil(
      [&] {
        // The sprite lies at (60, 40). Window point (80, 60) is its point (20, 20), inside the
        // orange square from 10 to 30. Point (62, 42) is its point (2, 2), in the magenta border
        // that the key leaves out, and (5, 5) is off the sprite; both must show the ground,
        // RGB(16, 32, 64) or 0x102040.
        return Near(x.Pixel(kX + 80, kY + 60), 0xFF8000) && Near(x.Pixel(kX + 62, kY + 42), 0x102040) &&
               Near(x.Pixel(kX + 5, kY + 5), 0x102040);
      },
      std::chrono::milliseconds(5000));
  // The pixels are read afresh for the message, so it shows the screen after the wait has ended.
  EXPECT_TRUE(shown) << std::hex << x.Pixel(kX + 80, kY + 60) << " " << x.Pixel(kX + 62, kY + 42);
  // Surfaces go before the engine that made them, and the engine before the window it draws in.
  sprite->Release();
  back->Release();
  primary->Release();
  engine->Release();
  DestroyWindow(window);
  vt::ResetPlatform();
}

}  // namespace
