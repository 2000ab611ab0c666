// Dialogs over a full-screen game under the SDL driver, on SDL's display-less video driver. Its one
// display mode is 1024x768, so a 640x480 game is scaled by 1.6 into the whole desktop: a dialog
// must be drawn into that picture at its place in the game's screen and answer the player there.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "sdl_key_event.h"
#include "test_support.h"
#include "vantor/driver.h"
#include "vantor/kernel_dialogs.h"
#include "vantor/platform.h"

namespace {

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;

// Window pixels of the full-screen window for a point of the game's screen.
int ToWindow(int at) { return at * 8 / 5; }

LRESULT GameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// SDL's video stays up across cases, so window ids go on counting: windows are found by title.
SDL_Window* SdlWindow(const char* title) {
  for (Uint32 id = 1; id < 1000; ++id) {
    SDL_Window* w = SDL_GetWindowFromID(id);
    if (w && std::string(SDL_GetWindowTitle(w)) == title) return w;
  }
  return nullptr;
}

class SdlDialogTest : public vt::test::SdlDummyTest {
 protected:
  void SetUp() override {
    SdlDummyTest::SetUp();
    ASSERT_TRUE(vt::test::RegisterTestClass("VantorSdlDialogGame", GameProc));
    game_ = CreateWindowExA(WS_EX_TOPMOST, "VantorSdlDialogGame", "game", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                            nullptr, nullptr, nullptr);
    ASSERT_NE(game_, nullptr);
    DEVMODEA mode = vt::test::ModeOf(640, 480, 32);
    ASSERT_EQ(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
    Present(game_, 640, 480, kRed);
    vt::test::DispatchQueued();
  }

  static void Present(HWND hwnd, int width, int height, std::uint32_t colour) {
    std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), colour);
    vt::FrameView frame;
    frame.pixels = pixels.data();
    frame.width = width;
    frame.height = height;
    frame.pitch = width * 4;
    frame.format = vt::PixelFormat::XRGB8888;
    ASSERT_TRUE(vt::PresentFrame(hwnd, frame));
  }

  // What the full-screen window shows at a point of the game's screen (0x00RRGGBB).
  static std::uint32_t ShownAt(int x, int y) {
    SDL_Renderer* renderer = SDL_GetRenderer(SdlWindow("game"));
    SDL_Rect at{ToWindow(x), ToWindow(y), 1, 1};
    std::uint32_t pixel = 0;
    if (!renderer || SDL_RenderReadPixels(renderer, &at, SDL_PIXELFORMAT_XRGB8888, &pixel, 4) != 0) return 0xBAD;
    return pixel & 0xFFFFFF;
  }

  HWND game_ = nullptr;
};

TEST_F(SdlDialogTest, WindowOverTheFullScreenGameIsDrawnIntoItsPicture) {
  HWND box = CreateWindowExA(WS_EX_TOPMOST, "VantorSdlDialogGame", "box", WS_POPUP | WS_VISIBLE, 100, 200, 50, 40,
                             game_, nullptr, nullptr, nullptr);
  ASSERT_NE(box, nullptr);
  Present(box, 50, 40, kGreen);
  vt::test::DispatchQueued();
  EXPECT_EQ(SDL_GetWindowFlags(SdlWindow("box")) & SDL_WINDOW_SHOWN, 0u) << "a window of its own outside the picture";
  EXPECT_EQ(ShownAt(110, 210), kGreen);
  EXPECT_EQ(ShownAt(148, 238), kGreen);
  EXPECT_EQ(ShownAt(90, 210), kRed);
  EXPECT_EQ(ShownAt(160, 210), kRed);

  // Back on the desktop the window is a window again.
  ASSERT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
  vt::test::DispatchQueued();
  EXPECT_NE(SDL_GetWindowFlags(SdlWindow("box")) & SDL_WINDOW_SHOWN, 0u);
}

// How the player answers the box: the events go to the full-screen window, where SDL sees them.
enum class Answer { Click, Enter };

void Push(const SDL_Event& e) { SDL_PushEvent(const_cast<SDL_Event*>(&e)); }

void PushAnswer(HWND dialog, Answer answer) {
  const Uint32 window = SDL_GetWindowID(SdlWindow("game"));
  if (answer == Answer::Click) {
    RECT r{};
    GetWindowRect(GetDlgItem(dialog, IDOK), &r);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window;
    e.motion.x = ToWindow((r.left + r.right) / 2);
    e.motion.y = ToWindow((r.top + r.bottom) / 2);
    Push(e);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event b{};
      b.type = type;
      b.button.windowID = window;
      b.button.button = SDL_BUTTON_LEFT;
      b.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      b.button.x = e.motion.x;
      b.button.y = e.motion.y;
      Push(b);
    }
  } else {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) vt::test::PushSdlKey(type, window, SDLK_RETURN, SDL_SCANCODE_RETURN);
  }
  // Should the answer not reach the box, the close request ends it with IDCANCEL instead of a hang.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
}

Answer g_answer = Answer::Click;

// The game hears that the box waits for the player: the player answers.
LRESULT GameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ENTERIDLE) PushAnswer(reinterpret_cast<HWND>(lParam), g_answer);
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

class SdlDialogAnswerTest : public SdlDialogTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(SdlDialogAnswerTest, BoxAnswersThePlayerThroughTheFullScreenWindow) {
  g_answer = GetParam();
  VT_MANAGE_MODULE_STATE(&VANTOR::KernelModuleState());
  CDialog box(VANTOR::kErrorDialogId, CWnd::FromHandle(game_));
  EXPECT_EQ(box.DoModal(), IDOK);
}

INSTANTIATE_TEST_SUITE_P(Answers, SdlDialogAnswerTest, ::testing::Values(Answer::Click, Answer::Enter),
                         [](const auto& info) { return info.param == Answer::Click ? "Click" : "Enter"; });

}  // namespace
