// The cursor in the game picture's coordinates, and input flushed from the queue during a load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main_window_fixture.h"

namespace {

class CursorTest : public MainWindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CursorTest, PositionsAreThoseOfTheGamePicture) {
  StartGame(GetParam());
  VANTOR::SetCursorPos(POINT{0, 0});
  EXPECT_EQ(vt::headless::CursorPosition().x, ClientPoint(0, 0).x);
  EXPECT_EQ(vt::headless::CursorPosition().y, ClientPoint(0, 0).y);
  POINT at{-7, -7};
  EXPECT_TRUE(VANTOR::GetCursorPos(&at));
  EXPECT_EQ(at.x, 0);
  EXPECT_EQ(at.y, 0);

  const POINT far = ClientPoint(VANTOR::ScrXRes() - 1, VANTOR::ScrYRes() - 1);
  vt::headless::MoveMouse(far.x, far.y);
  EXPECT_TRUE(VANTOR::GetCursorPos(&at));
  EXPECT_EQ(at.x, VANTOR::ScrXRes() - 1);
  EXPECT_EQ(at.y, VANTOR::ScrYRes() - 1);
}

INSTANTIATE_TEST_SUITE_P(Forms, CursorTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Windowed" : "FullScreen"; });

TEST_F(MainWindowTest, OutsideThePictureThereIsNoCursorPosition) {
  StartGame(true);
  RECT frame{};
  GetWindowRect(VANTOR::GetHwnd(), &frame);
  for (const POINT p : {POINT{frame.left + 40, frame.top + 2}, ClientPoint(VANTOR::ScrXRes(), 10),
                        ClientPoint(10, -1)}) {
    vt::headless::MoveMouse(p.x, p.y);
    POINT at{-7, -7};
    EXPECT_FALSE(VANTOR::GetCursorPos(&at)) << p.x << "," << p.y;
    EXPECT_EQ(at.x, -7);
    EXPECT_EQ(at.y, -7);
  }
}

// Keys and clicks during a long load never reach the game; a character already made from a key
// goes with them.
TEST_F(MainWindowTest, FlushedInputNeverReachesTheGame) {
  StartGame(true);
  const POINT p = ClientPoint(30, 30);
  vt::headless::MoveMouse(p.x, p.y);
  vt::headless::Click(p.x, p.y);
  vt::headless::PressKey(VK_LEFT);
  vt::headless::TypeText("ab");
  MSG msg{};
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
  TranslateMessage(&msg);  // a WM_CHAR now waits besides the keys
  PostMessageA(VANTOR::GetHwnd(), 0x8123, 1, 2);  // no input: stays
  VANTOR::FlushInputQueue();
  Pump();
  EXPECT_EQ(game->hooks, std::vector<std::string>{"OnWMUser 33059 1 2"});
}

}  // namespace
