// Full-screen through the SDL driver on SDL's display-less video driver. Its one display mode is
// 1024x768, so a game mode of another size takes the letterboxed path: the desktop keeps its mode,
// the picture is scaled into it and the mouse is mapped back to the game's screen.
#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdint>
#include <vector>

#include "test_support.h"
#include "vantor/driver.h"
#include "vantor/platform.h"
#include "vantor/win32.h"

namespace {

// The size of the dummy display. The window coordinates in the tables below are worked out from it
// and would have to change with it.
constexpr int kDesktopWidth = 1024;
constexpr int kDesktopHeight = 768;

// Leaves out the window handle, as the fixture creates a single window.
struct Heard {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
// Filled by Recorder; SetUp and the tests clear it before a step whose messages they count.
std::vector<Heard> g_heard;

LRESULT Recorder(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  g_heard.push_back({message, wParam, lParam});
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Holds one game window and the SDL window that mirrors it. Tests switch modes through the Win32
// call, push SDL events at the mirror, and check the result on both sides: metrics, messages and
// cursor on one, window flags, mouse and pixels on the other.
class SdlFullScreenTest : public vt::test::SdlDummyTest {
 protected:
  void SetUp() override {
    SdlDummyTest::SetUp();
    ASSERT_TRUE(vt::test::RegisterTestClass("VantorSdlFullScreenTest", Recorder));
    // The game's full-screen window: borderless, top-most, over the screen at the game's size.
    hwnd_ = CreateWindowExA(WS_EX_TOPMOST, "VantorSdlFullScreenTest", "full screen", WS_POPUP | WS_VISIBLE | WS_SYSMENU, 0,
                            0, 640, 480, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd_, nullptr);
    // Looked up once and used after mode changes as well, so the tests count on the SDL window
    // surviving a switch.
    window_ = FindSdlWindow();
    ASSERT_NE(window_, nullptr);
    vt::test::DispatchQueued();
    g_heard.clear();
  }

  // Finds the mirror by title, so the text must match the one given to CreateWindowExA. Ids
  // without a window answer null and are skipped.
  static SDL_Window* FindSdlWindow() {
    for (Uint32 id = 1; id < 1000; ++id) {
      SDL_Window* w = SDL_GetWindowFromID(id);
      if (w && std::string(SDL_GetWindowTitle(w)) == "full screen") return w;
    }
    return nullptr;
  }

  // CDS_FULLSCREEN makes the change temporary: the registry keeps the desktop's mode, which a
  // later call with a null mode returns to. The result is handed back for the caller to assert.
  static LONG Enter(int width, int height, int bits = 32) {
    DEVMODEA mode = vt::test::ModeOf(width, height, bits);
    return ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN);
  }

  void PushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window_);
    e.window.event = event;
    SDL_PushEvent(&e);
  }

  // Takes window pixels and answers in the game's screen coordinates. The -1,-1 start lets a
  // failed GetCursorPos show instead of passing for the corner.
  POINT CursorAfterMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(window_);
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
    vt::test::DispatchQueued();
    POINT p{-1, -1};
    GetCursorPos(&p);
    return p;
  }

  bool InFullScreen() const {
    // The desktop flag consists of the plain full-screen bit and one more. Testing for non-zero
    // would also accept a real mode change, so the whole mask is compared.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
  }

  static std::vector<Heard> Of(UINT message) {
    std::vector<Heard> out;
    for (const Heard& h : g_heard) {
      if (h.message == message) out.push_back(h);
    }
    return out;
  }

  HWND hwnd_ = nullptr;
  SDL_Window* window_ = nullptr;
};

TEST_F(SdlFullScreenTest, GameModeCoversTheDesktopAndRestoreGivesItBack) {
  // 16 bits differs from the helper's default of 32, so the depth seen below must come from this
  // request.
  ASSERT_EQ(Enter(640, 480, 16), DISP_CHANGE_SUCCESSFUL);
  EXPECT_TRUE(InFullScreen());
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);
  vt::DisplayMode current = vt::CurrentDriver().CurrentMode();
  EXPECT_EQ(current.bitsPerPixel, 16);
  // The mode to go back to must stay the desktop's while the game's mode is on.
  vt::DisplayMode desktop = vt::CurrentDriver().RegistryMode();
  EXPECT_EQ(desktop.width, kDesktopWidth);
  EXPECT_EQ(desktop.height, kDesktopHeight);
  auto told = Of(WM_DISPLAYCHANGE);
  ASSERT_EQ(told.size(), 1u);
  // WM_DISPLAYCHANGE carries the depth in wParam, and the width and height packed in lParam.
  EXPECT_EQ(told[0].wParam, WPARAM{16});
  EXPECT_EQ(told[0].lParam, MAKELPARAM(640, 480));

  g_heard.clear();
  // A null mode with no flags asks for the registry's mode, which ends the temporary one.
  ASSERT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
  // Both kinds of full-screen contain this bit, so its absence rules out either.
  EXPECT_FALSE(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), kDesktopWidth);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), kDesktopHeight);
  told = Of(WM_DISPLAYCHANGE);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].lParam, MAKELPARAM(kDesktopWidth, kDesktopHeight));

  // Nothing left to give back: nobody is told again.
  g_heard.clear();
  ASSERT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
  EXPECT_TRUE(Of(WM_DISPLAYCHANGE).empty());
}

TEST_F(SdlFullScreenTest, ModeTheDisplayHasIsSetForReal) {
  ASSERT_EQ(Enter(kDesktopWidth, kDesktopHeight, 16), DISP_CHANGE_SUCCESSFUL);
  // Masking with the desktop flag keeps both of its bits; a real mode change leaves just the plain
  // one set.
  Uint32 flags = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  EXPECT_EQ(flags, Uint32{SDL_WINDOW_FULLSCREEN});  // not the desktop-sized kind
  EXPECT_EQ(vt::CurrentDriver().CurrentMode().bitsPerPixel, 16);
  // At 640x480 the point 1000,700 would be scaled down to 625,437, so getting it back unchanged
  // shows that no mapping is applied.
  POINT p = CursorAfterMotion(1000, 700);  // no scaling, no bars
  EXPECT_EQ(p.x, 1000);
  EXPECT_EQ(p.y, 700);
}

TEST_F(SdlFullScreenTest, MouseMapsFromWindowPixelsToTheGamesScreen) {
  struct Case {
    int modeWidth, modeHeight;
    int windowX, windowY;
    LONG screenX, screenY;
  };
  // The scale is the smaller of 1024/width and 768/height, and the rest is split into two bars.
  // For 640x400 that is min(1.6, 1.92) = 1.6, a picture 640 rows high and bars of (768 - 640) / 2
  // = 64. For 480x480 it is 1.6 again, 768 columns and bars of 128. A point maps back as (window -
  // bar) / 1.6, rounded down and cut to the screen: column 1000 gives 545, cut to 479.
  const Case cases[] = {
      // Same aspect as the desktop: no bars, scaled by 1.6.
      {640, 480, 0, 0, 0, 0},
      {640, 480, 512, 384, 320, 240},
      {640, 480, 1023, 767, 639, 479},
      // Wider than the desktop: bars above and below (the picture spans rows 64..703).
      {640, 400, 512, 64, 320, 0},
      {640, 400, 1023, 703, 639, 399},
      {640, 400, 512, 10, 320, 0},     // on the top bar: clamped to the edge
      {640, 400, 512, 760, 320, 399},  // on the bottom bar
      // Narrower: bars left and right (the picture spans columns 128..895).
      {480, 480, 128, 0, 0, 0},
      {480, 480, 512, 384, 240, 240},
      {480, 480, 20, 384, 0, 240},
      {480, 480, 1000, 384, 479, 240},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.modeWidth << "x" << c.modeHeight << " at " << c.windowX << ","
                                    << c.windowY);
    // The mode is set again for each row, without going back to the desktop in between, so
    // switching from one game mode to another is covered too.
    ASSERT_EQ(Enter(c.modeWidth, c.modeHeight), DISP_CHANGE_SUCCESSFUL);
    vt::test::DispatchQueued();
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // The table holds only if the window really fills the desktop.
    ASSERT_EQ(w, kDesktopWidth);
    ASSERT_EQ(h, kDesktopHeight);
    POINT p = CursorAfterMotion(c.windowX, c.windowY);
    EXPECT_EQ(p.x, c.screenX);
    EXPECT_EQ(p.y, c.screenY);
  }
}

TEST_F(SdlFullScreenTest, ClickOnABarLandsOnTheNearestEdge) {
  ASSERT_EQ(Enter(640, 400), DISP_CHANGE_SUCCESSFUL);
  vt::test::DispatchQueued();
  g_heard.clear();
  // Column 256 / 1.6 = 160. Row 740 lies on the lower bar, below the picture's last row 703, so it
  // is cut to 399. The window sits borderless at 0,0, which makes client and screen coordinates
  // equal.
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(window_);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = 256;
    e.button.y = 740;
    SDL_PushEvent(&e);
  }
  vt::test::DispatchQueued();
  auto downs = Of(WM_LBUTTONDOWN);
  auto ups = Of(WM_LBUTTONUP);
  ASSERT_EQ(downs.size(), 1u);
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_EQ(downs[0].lParam, MAKELPARAM(160, 399));
  EXPECT_EQ(ups[0].lParam, MAKELPARAM(160, 399));
}

TEST_F(SdlFullScreenTest, CursorPlacedByTheGameComesBackWhereItWasPut) {
  struct Case {
    int modeWidth, modeHeight;
    int screenX, screenY;
    int windowX, windowY;  // the middle of that game pixel
  };
  // Worked out as (pixel + 0.5) * 1.6 + bar, rounded down: column 639 gives 1023.2, so 1023, which
  // maps back to 639. Using the pixel's left edge would give 1022, and 1022 / 1.6 = 638.75 comes
  // back as 638, one pixel off.
  const Case cases[] = {
      {640, 400, 0, 0, 0, 64},     {640, 400, 320, 200, 512, 384},
      {640, 400, 639, 399, 1023, 703}, {480, 480, 0, 0, 128, 0},
      {480, 480, 479, 479, 895, 767},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.modeWidth << "x" << c.modeHeight << " at " << c.screenX << ","
                                    << c.screenY);
    ASSERT_EQ(Enter(c.modeWidth, c.modeHeight), DISP_CHANGE_SUCCESSFUL);
    vt::test::DispatchQueued();
    ASSERT_TRUE(SetCursorPos(c.screenX, c.screenY));
    int x = -1, y = -1;
    // Asks SDL where the mouse is, so this checks the placing in window pixels before the way back
    // is tested below.
    SDL_GetMouseState(&x, &y);
    EXPECT_EQ(x, c.windowX);
    EXPECT_EQ(y, c.windowY);
    vt::test::DispatchQueued();  // should the warp come back as a motion report, it maps back to the same point
    POINT p{-1, -1};
    GetCursorPos(&p);
    EXPECT_EQ(p.x, c.screenX);
    EXPECT_EQ(p.y, c.screenY);
  }
}

TEST_F(SdlFullScreenTest, PictureIsScaledBetweenBlackBars) {
  ASSERT_EQ(Enter(640, 400), DISP_CHANGE_SUCCESSFUL);
  vt::test::DispatchQueued();
  // The window is the screen's top 640x400; a white frame of its client size.
  ASSERT_TRUE(MoveWindow(hwnd_, 0, 0, 640, 400, FALSE));
  // The top byte of XRGB8888 carries no colour, so 0xFFFFFF is full white. A row takes 640 * 4
  // bytes.
  std::vector<std::uint32_t> white(640 * 400, 0xFFFFFF);
  ASSERT_TRUE(vt::PresentFrame(hwnd_, vt::FrameView{white.data(), 640, 400, 640 * 4, vt::PixelFormat::XRGB8888}));
  // Reads back through the renderer already attached to the window, so what is examined is the
  // driver's own output.
  SDL_Renderer* renderer = SDL_GetRenderer(window_);
  ASSERT_NE(renderer, nullptr);
  struct Case {
    int x, y;
    std::uint32_t rgb;
  };
  // The rows come in pairs around the picture's edges: 63 black and 64 white above, 703 white and
  // 704 black below. Columns 0 and 1023 are white because a 640x400 picture fills the whole width.
  for (const Case& c : {Case{512, 30, 0x000000}, Case{512, 63, 0x000000}, Case{512, 64, 0xFFFFFF},
                        Case{0, 384, 0xFFFFFF}, Case{1023, 703, 0xFFFFFF}, Case{512, 704, 0x000000}}) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    SDL_Rect at{c.x, c.y, 1, 1};
    // Neither black nor white in its colour bits, so a read that stored nothing would fail in both
    // kinds of row.
    std::uint32_t pixel = 0xDEADBEEF;
    ASSERT_EQ(SDL_RenderReadPixels(renderer, &at, SDL_PIXELFORMAT_RGB888, &pixel, 4), 0) << SDL_GetError();
    EXPECT_EQ(pixel & 0xFFFFFF, c.rgb);
  }
}

TEST_F(SdlFullScreenTest, SwitchingAwayDeactivatesAndComingBackRestores) {
  ASSERT_EQ(Enter(640, 480), DISP_CHANGE_SUCCESSFUL);
  // Gives the game the focus first, so that the loss below is a real change.
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  vt::test::DispatchQueued();
  g_heard.clear();

  // SDL minimises a full-screen window that loses focus.
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  vt::test::DispatchQueued();
  auto activations = Of(WM_ACTIVATEAPP);
  // Losing the focus and being minimised arrive together, yet the game must be told just once.
  ASSERT_EQ(activations.size(), 1u);
  EXPECT_EQ(activations[0].wParam, WPARAM{FALSE});
  EXPECT_TRUE(IsIconic(hwnd_));
  // What the game does on deactivation.
  ASSERT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), kDesktopWidth);

  g_heard.clear();
  // The same pair in reverse: the window comes back first and then gets the focus, again with a
  // single activation message.
  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  vt::test::DispatchQueued();
  activations = Of(WM_ACTIVATEAPP);
  ASSERT_EQ(activations.size(), 1u);
  EXPECT_NE(activations[0].wParam, WPARAM{FALSE});
  EXPECT_FALSE(IsIconic(hwnd_));
  // And on reactivation.
  ASSERT_EQ(Enter(640, 480), DISP_CHANGE_SUCCESSFUL);
  EXPECT_TRUE(InFullScreen());
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
  // 512 / 1.6 = 320, so the mouse mapping is in force again after the second switch, not just the
  // mode.
  EXPECT_EQ(CursorAfterMotion(512, 384).x, 320);
}

}  // namespace
