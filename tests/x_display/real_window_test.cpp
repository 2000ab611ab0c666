// A real window under X: what the platform presents must be what the X server shows, and a click
// the X server delivers must reach the window procedure in client coordinates. Full-screen, the
// picture must cover the screen, scaled with its aspect kept. The X server of these tests has no
// window manager: nobody but the driver sizes a full-screen window there.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "test_support.h"
#include "vantor/driver.h"
#include "vantor/platform.h"
#include "vantor/win32.h"
#include "x_server.h"

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 150;

struct Click {
  UINT message;
  LPARAM lParam;
};
std::vector<Click> g_clicks;

LRESULT ClickRecorder(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP) g_clicks.push_back({message, lParam});
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Four quadrants whose colours differ in every channel, so a swapped or dropped channel shows.
struct Quadrant {
  int x, y;           // a point inside it, in client coordinates
  std::uint32_t rgb;  // 0xRRGGBB
};
constexpr Quadrant kQuadrants[] = {
    {kWidth / 4, kHeight / 4, 0xFF0000},
    {3 * kWidth / 4, kHeight / 4, 0x00FF00},
    {kWidth / 4, 3 * kHeight / 4, 0x0000FF},
    {3 * kWidth / 4, 3 * kHeight / 4, 0xFFFF00},
};

std::uint32_t QuadrantColour(int x, int y, int width, int height) {
  int index = (x >= width / 2 ? 1 : 0) + (y >= height / 2 ? 2 : 0);
  return kQuadrants[index].rgb;
}

// The pattern at a frame size, in the frame's own pixel format.
struct Frame {
  std::vector<std::uint8_t> pixels;
  vt::FrameView view;
};
Frame MakeFrame(int width, int height, vt::PixelFormat format) {
  int bpp = vt::BytesPerPixel(format);
  Frame f;
  f.pixels.resize(static_cast<size_t>(width) * height * bpp);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint32_t c = QuadrantColour(x, y, width, height);
      std::uint8_t* p = f.pixels.data() + (static_cast<size_t>(y) * width + x) * bpp;
      if (bpp == 4) {
        p[0] = c & 0xFF;
        p[1] = (c >> 8) & 0xFF;
        p[2] = (c >> 16) & 0xFF;
        p[3] = 0;
      } else {
        auto v = static_cast<std::uint16_t>(((c >> 19) & 0x1F) << 11 | ((c >> 10) & 0x3F) << 5 | ((c >> 3) & 0x1F));
        p[0] = v & 0xFF;
        p[1] = v >> 8;
      }
    }
  }
  f.view = {f.pixels.data(), width, height, width * bpp, format};
  return f;
}

// Equal but for the rounding of a 16-bit frame on its way to the screen.
bool Near(std::uint32_t a, std::uint32_t b) {
  for (int shift : {0, 8, 16}) {
    int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d < -8 || d > 8) return false;
  }
  return true;
}

// Pumps the queue, waiting through the driver, until done() or the deadline.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (done()) return true;
    vt::CurrentDriver().WaitEvents(10);
  }
  return done();
}

class RealWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VT_REQUIRE_DISPLAY();
    vt::ResetPlatform();
    ASSERT_TRUE(vt::SelectDriver("sdl"));
    ASSERT_TRUE(x_.Connected());
    g_clicks.clear();
  }

  // Each case has its own place on the screen: CTest may run them at the same time.
  void Open(int x, int y) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = ClickRecorder;
    wc.lpszClassName = "VantorRealWindowTest";
    // Classes outlive ResetPlatform: the first case registers it.
    ASSERT_TRUE(RegisterClassA(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS);
    RECT r{0, 0, kWidth, kHeight};
    AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, FALSE, 0);
    hwnd_ = CreateWindowExA(0, wc.lpszClassName, "real window test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y,
                            r.right - r.left, r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd_, nullptr);
    RECT client{};
    GetClientRect(hwnd_, &client);
    ASSERT_EQ(client.right, kWidth);
    ASSERT_EQ(client.bottom, kHeight);
    ClientToScreen(hwnd_, &origin_);
  }

  // The game's full-screen window as the kernel makes it: a top-most popup at the screen's corner,
  // of the game's size, then the game's mode.
  void OpenFullScreen(int width, int height) {
    ASSERT_TRUE(vt::test::RegisterTestClass("VantorRealWindowTest", ClickRecorder));
    hwnd_ = CreateWindowExA(WS_EX_TOPMOST, "VantorRealWindowTest", "real full screen test",
                            WS_POPUP | WS_VISIBLE | WS_SYSMENU, 0, 0, width, height, nullptr, nullptr,
                            nullptr, nullptr);
    ASSERT_NE(hwnd_, nullptr);
    DEVMODEA mode = vt::test::ModeOf(width, height, 32);
    ASSERT_EQ(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
    fullScreen_ = true;
  }

  void TearDown() override {
    if (fullScreen_) ChangeDisplaySettingsA(nullptr, 0);
    if (hwnd_) DestroyWindow(hwnd_);
    vt::ResetPlatform();
  }

  // The colour the X server shows at a client point, 0xRRGGBB.
  std::uint32_t ScreenPixel(int x, int y) { return x_.Pixel(origin_.x + x, origin_.y + y); }

  bool ShowsPattern() {
    for (const Quadrant& q : kQuadrants) {
      if (!Near(ScreenPixel(q.x, q.y), q.rgb)) return false;
    }
    return true;
  }

  vt::test::XServer x_;
  HWND hwnd_ = nullptr;
  POINT origin_{0, 0};
  bool fullScreen_ = false;
};

TEST_F(RealWindowTest, XServerShowsThePresentedFrame) {
  ASSERT_NO_FATAL_FAILURE(Open(40, 40));
  // A full-size 32-bit frame, then a half-size 16-bit one that the driver must scale up.
  struct Case {
    int width, height;
    vt::PixelFormat format;
  };
  for (const Case& c : {Case{kWidth, kHeight, vt::PixelFormat::XRGB8888},
                        Case{kWidth / 2, kHeight / 2, vt::PixelFormat::RGB565}}) {
    SCOPED_TRACE(c.width);
    Frame frame = MakeFrame(c.width, c.height, c.format);
    ASSERT_TRUE(vt::PresentFrame(hwnd_, frame.view));
    // The window may be mapped after the first present; the driver redraws on expose.
    bool shown = PumpUntil([&] { return ShowsPattern(); }, std::chrono::seconds(3));
    for (const Quadrant& q : kQuadrants) {
      std::uint32_t seen = ScreenPixel(q.x, q.y);
      EXPECT_TRUE(Near(seen, q.rgb)) << "at client " << q.x << "," << q.y << ": " << std::hex << seen
                                     << " instead of " << q.rgb;
    }
    ASSERT_TRUE(shown);
    // Blank the screen copy between cases so the second cannot pass on the first one's pixels.
    Frame black = MakeFrame(1, 1, vt::PixelFormat::XRGB8888);
    std::fill(black.pixels.begin(), black.pixels.end(), 0);
    vt::PresentFrame(hwnd_, black.view);
    ASSERT_TRUE(PumpUntil([&] { return ScreenPixel(kQuadrants[0].x, kQuadrants[0].y) == 0; },
                          std::chrono::seconds(3)));
  }
}

TEST_F(RealWindowTest, FullScreenPictureCoversTheScreenWithItsAspectKept) {
  const vt::DisplayMode screen = vt::CurrentDriver().RegistryMode();
  // At most half the screen: the picture must be scaled up, and a window left at the game's size
  // would show only its top-left part.
  constexpr int kGameWidth = 320;
  constexpr int kGameHeight = 240;
  ASSERT_GE(screen.width, 2 * kGameWidth);
  ASSERT_GE(screen.height, 2 * kGameHeight);
  ASSERT_NO_FATAL_FAILURE(OpenFullScreen(kGameWidth, kGameHeight));
  Frame frame = MakeFrame(kGameWidth, kGameHeight, vt::PixelFormat::XRGB8888);
  ASSERT_TRUE(vt::PresentFrame(hwnd_, frame.view));

  // Where the picture must land: as large as the screen allows, centred, black bars on the rest.
  int boxWidth = screen.width;
  int boxHeight = screen.width * kGameHeight / kGameWidth;
  if (boxHeight > screen.height) {
    boxHeight = screen.height;
    boxWidth = screen.height * kGameWidth / kGameHeight;
  }
  const int boxX = (screen.width - boxWidth) / 2;
  const int boxY = (screen.height - boxHeight) / 2;
  struct Spot {
    int x, y;  // on the screen
    std::uint32_t rgb;
  };
  std::vector<Spot> spots;
  const auto onScreen = [&](int gameX, int gameY) {
    return Spot{boxX + gameX * boxWidth / kGameWidth, boxY + gameY * boxHeight / kGameHeight,
                QuadrantColour(gameX, gameY, kGameWidth, kGameHeight)};
  };
  const Spot farQuadrant = onScreen(3 * kGameWidth / 4, 3 * kGameHeight / 4);  // beyond the game's size
  for (int gy : {kGameHeight / 4, 3 * kGameHeight / 4}) {
    for (int gx : {kGameWidth / 4, 3 * kGameWidth / 4}) spots.push_back(onScreen(gx, gy));
  }
  spots.push_back(onScreen(1, 1));
  spots.push_back(onScreen(kGameWidth - 2, kGameHeight - 2));  // the picture's far corner
  if (boxY > 0) {
    spots.push_back({screen.width / 2, boxY / 2, 0});
    spots.push_back({screen.width / 2, (boxY + boxHeight + screen.height) / 2, 0});
  }
  if (boxX > 0) {
    spots.push_back({boxX / 2, screen.height / 2, 0});
    spots.push_back({(boxX + boxWidth + screen.width) / 2, screen.height / 2, 0});
  }
  const auto shows = [&](const Spot& s) { return Near(x_.Pixel(s.x, s.y), s.rgb); };
  PumpUntil([&] { return std::all_of(spots.begin(), spots.end(), shows); }, std::chrono::seconds(3));
  for (const Spot& s : spots) {
    EXPECT_TRUE(shows(s)) << "screen " << screen.width << "x" << screen.height << " at " << s.x << "," << s.y
                          << ": " << std::hex << x_.Pixel(s.x, s.y) << " instead of " << s.rgb;
  }

  // Back on the desktop the window has the game's size again, the picture in it.
  ASSERT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
  fullScreen_ = false;
  const auto back = [&] {
    return Near(x_.Pixel(kGameWidth / 4, kGameHeight / 4), kQuadrants[0].rgb) &&
           Near(x_.Pixel(3 * kGameWidth / 4, 3 * kGameHeight / 4), kQuadrants[3].rgb) && !shows(farQuadrant);
  };
  EXPECT_TRUE(PumpUntil(back, std::chrono::seconds(3)))
      << std::hex << x_.Pixel(kGameWidth / 4, kGameHeight / 4) << " "
      << x_.Pixel(3 * kGameWidth / 4, 3 * kGameHeight / 4) << " " << x_.Pixel(farQuadrant.x, farQuadrant.y);
}

TEST_F(RealWindowTest, ClickFromTheXServerReachesTheWindowInClientCoordinates) {
  ASSERT_NO_FATAL_FAILURE(Open(400, 300));
  Frame frame = MakeFrame(kWidth, kHeight, vt::PixelFormat::XRGB8888);
  ASSERT_TRUE(vt::PresentFrame(hwnd_, frame.view));
  ASSERT_TRUE(PumpUntil([&] { return ShowsPattern(); }, std::chrono::seconds(3)));

  const int x = 37, y = 101;
  x_.Click(origin_.x + x, origin_.y + y);

  ASSERT_TRUE(PumpUntil([] { return g_clicks.size() >= 2; }, std::chrono::seconds(3)))
      << "clicks seen: " << g_clicks.size();
  EXPECT_EQ(g_clicks[0].message, WM_LBUTTONDOWN);
  EXPECT_EQ(g_clicks[1].message, WM_LBUTTONUP);
  for (const Click& c : g_clicks) {
    EXPECT_EQ(GET_X_LPARAM(c.lParam), x);
    EXPECT_EQ(GET_Y_LPARAM(c.lParam), y);
  }
}

}  // namespace
