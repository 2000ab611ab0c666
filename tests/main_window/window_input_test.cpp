// What the main window passes on to the game: keys, mouse, the application message range, and
// how a palette desktop under a windowed game holds every message back until the display changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "vantor/mvmouse.h"
#include "vantor/vantor_wnd.h"

namespace {

using Hooks = std::vector<std::string>;

// --- Keys: one stream of character codes and the navigation keys' codes shifted up by 16 bits.

struct KeyCase {
  const char* name;
  int key;
  Hooks heard;
};

class KeyStreamTest : public MainWindowTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyStreamTest, PressReachesTheGameOnceInItsCoding) {
  StartGame(false);
  vt::headless::PressKey(GetParam().key);
  Pump();
  EXPECT_EQ(Keys(game->hooks), GetParam().heard);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyStreamTest,
    ::testing::Values(KeyCase{"PageUp", VK_PRIOR, {"OnKey " + std::to_string(VANTOR::VirtualKey(VK_PRIOR)) + " 1"}},
                      KeyCase{"Delete", VK_DELETE, {"OnKey " + std::to_string(VANTOR::VirtualKey(VK_DELETE)) + " 1"}},
                      KeyCase{"Control", VK_CONTROL, {"OnKey " + std::to_string(VANTOR::VirtualKey(VK_CONTROL)) + " 1"}},
                      // Other keys arrive only as the characters they make, or not at all.
                      KeyCase{"Enter", VK_RETURN, {"OnKey 13 1"}},
                      KeyCase{"Escape", VK_ESCAPE, {"OnKey 27 1"}},
                      KeyCase{"F4", VK_F4, {}},
                      KeyCase{"Shift", VK_SHIFT, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, TypedLettersArriveAsTheirCharacters) {
  StartGame(false);
  ASSERT_EQ(vt::headless::TypeText("aZ"), 2u);
  Pump();
  // Z needs Shift, which is no navigation key either.
  EXPECT_EQ(Keys(game->hooks), (Hooks{KeyHook('a'), KeyHook('Z')}));
}

// --- Mouse and the cursor switch.

TEST_F(MainWindowTest, MouseReachesTheGameInClientCoordinates) {
  StartGame(true);
  const POINT p = ClientPoint(30, 40);
  vt::headless::MoveMouse(p.x, p.y);
  Pump();
  EXPECT_EQ(game->Count("OnMouse 30,40 00"), 1);
}

TEST_F(MainWindowTest, TheWheelReachesTheGameInClientCoordinatesUnlessInputIsIgnored) {
  StartGame(true);
  const POINT p = ClientPoint(30, 40);
  vt::headless::MoveMouse(p.x, p.y);
  vt::input::MouseWheel(-360);
  Pump();
  EXPECT_EQ(game->Count("OnMouseWheel 30,40 -360"), 1);
  VANTOR::IgnoreUserInput(true);
  vt::input::MouseWheel(120);
  Pump();
  EXPECT_EQ(game->Count("OnMouseWheel"), 1);
}

TEST_F(MainWindowTest, IgnoredInputReachesNothingButTheCursorStillFollowsTheSwitch) {
  StartGame(true);
  VANTOR::IgnoreUserInput(true);
  ShowMouse(false);  // hidden by someone else: the next move over the game shows it again
  const POINT p = ClientPoint();
  vt::headless::MoveMouse(p.x, p.y);
  Pump();
  EXPECT_TRUE(vt::headless::CursorVisible());

  VANTOR::TurnCursor(false);
  ShowMouse(true);
  vt::headless::MoveMouse(p.x + 5, p.y + 5);
  vt::headless::Click(p.x + 6, p.y + 6);
  vt::headless::PressKey(VK_PRIOR);
  vt::headless::TypeText("a");
  Pump();
  EXPECT_FALSE(vt::headless::CursorVisible());
  EXPECT_EQ(game->hooks, Hooks{});

  VANTOR::IgnoreUserInput(false);
  vt::headless::TypeText("a");
  Pump();
  EXPECT_EQ(Keys(game->hooks), Hooks{KeyHook('a')});
}

TEST_F(MainWindowTest, HiddenCursorShowsOverTheFrameAndHidesAgainOverThePicture) {
  StartGame(true);
  VANTOR::TurnCursor(false);
  const POINT p = ClientPoint();
  vt::headless::MoveMouse(p.x, p.y);
  Pump();
  EXPECT_FALSE(vt::headless::CursorVisible());

  RECT frame{};
  GetWindowRect(VANTOR::GetHwnd(), &frame);
  vt::headless::MoveMouse(frame.left + 40, frame.top + 2);  // the title bar
  Pump();
  EXPECT_TRUE(vt::headless::CursorVisible());

  vt::headless::MoveMouse(p.x, p.y);
  Pump();
  EXPECT_FALSE(vt::headless::CursorVisible());
}

// --- The application message range.

struct UserMessageCase {
  UINT message;
  bool heard;
};

class UserMessageTest : public MainWindowTest, public ::testing::WithParamInterface<UserMessageCase> {};

TEST_P(UserMessageTest, OnlyTheApplicationRangeReachesOnWMUser) {
  StartGame(false);
  PostMessageA(VANTOR::GetHwnd(), GetParam().message, 7, 9);
  Pump();
  const std::string hook = "OnWMUser " + std::to_string(GetParam().message) + " 7 9";
  EXPECT_EQ(game->Count(hook), GetParam().heard ? 1 : 0);
  EXPECT_EQ(game->Count("OnWMUser"), GetParam().heard ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Range, UserMessageTest,
                         ::testing::Values(UserMessageCase{0x7FFF, false}, UserMessageCase{0x8000, true},
                                           UserMessageCase{0xA123, true}, UserMessageCase{0xBFFF, true},
                                           UserMessageCase{0xC000, false}),
                         [](const auto& info) { return std::to_string(info.param.message); });

// --- The display-mode record.

// The record only says "palette" for a windowed game between the desktop's drop and the switch
// that follows; the test holds the game there.
void RecordPaletteDesktop() {
  VANTOR::MainWindowState& window = VANTOR::MainWindow();
  window.displayModeRecord.dmBitsPerPel = 8;
  window.displayModeRecorded = true;
}

TEST_F(MainWindowTest, PaletteRecordUnderAWindowedGameHoldsEveryInputBack) {
  StartGame(true);
  RecordPaletteDesktop();
  const HWND hwnd = VANTOR::GetHwnd();
  const POINT p = ClientPoint();
  vt::headless::MoveMouse(p.x, p.y);
  vt::headless::PressKey(VK_PRIOR);
  vt::headless::TypeText("a");
  PostMessageA(hwnd, 0x8000, 0, 0);
  MoveWindow(hwnd, 60, 70, 200, 200, TRUE);
  Pump();
  EXPECT_EQ(game->hooks, Hooks{});
}

// The display change is the one message that gets through: without it the game could never
// notice the desktop coming back and would stay deaf for good.
TEST_F(MainWindowTest, PaletteRecordEndsWhenTheDesktopComesBack) {
  StartGame(true);
  RecordPaletteDesktop();
  const HWND hwnd = VANTOR::GetHwnd();
  ASSERT_TRUE(vt::headless::SetDesktopMode({1024, 768, 24, 60}));
  Pump();
  EXPECT_EQ(VANTOR::MainWindow().displayModeRecord.dmBitsPerPel, 24u);
  EXPECT_EQ(TraceCount("Recording current display mode, bits/pixel=24\n"), 1);
  EXPECT_TRUE(VANTOR::Windowed());
  EXPECT_EQ(VANTOR::GetHwnd(), hwnd);

  game->hooks.clear();
  vt::headless::TypeText("a");
  Pump();
  EXPECT_EQ(Keys(game->hooks), Hooks{KeyHook('a')});
}

TEST_F(MainWindowTest, DisplayChangeUnderAWindowedGameRebuildsItsEnvironment) {
  StartGame(true);
  const HWND hwnd = VANTOR::GetHwnd();
  const int built = TraceCount("CreateWindowedEnvironment ()");
  ASSERT_TRUE(vt::headless::SetDesktopMode({1280, 1024, 16, 60}));
  Pump();
  EXPECT_EQ(TraceCount("Recording current display mode, bits/pixel=16\n"), 1);
  EXPECT_EQ(TraceCount("CreateWindowedEnvironment ()"), built + 1);
  EXPECT_EQ(VANTOR::GetHwnd(), hwnd);  // the same window
  EXPECT_EQ(game->Count("OnRestore 1"), 1);
}

TEST_F(MainWindowTest, DisplayChangeUnderAFullScreenGameIsOnlyRecorded) {
  StartGame(false);
  const int built = TraceCount("Environment ()");
  // The game owns the display: the desktop's own mode changes underneath.
  ASSERT_TRUE(vt::headless::SetDesktopMode({1280, 1024, 16, 60}));
  PostMessageA(VANTOR::GetHwnd(), WM_DISPLAYCHANGE, 16, MAKELPARAM(1280, 1024));
  Pump();
  EXPECT_GE(TraceCount("Recording current display mode, bits/pixel=16\n"), 1);
  EXPECT_EQ(TraceCount("Environment ()"), built);
  EXPECT_FALSE(VANTOR::Windowed());
  EXPECT_EQ(game->Count("OnRestore"), 0);
}

}  // namespace
