// The gestures a player has for the window: Alt-Enter and the maximise command switch the form
// (through the main loop), Alt-F4 does nothing, the close box ends the game; and moving the
// windowed window tells the game where its picture went.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "main_window_fixture.h"
#include "vantor/vantor_wnd.h"

namespace {

enum class Gesture { AltEnter, Maximise };

void Perform(Gesture gesture) {
  if (gesture == Gesture::Maximise) {
    PostMessageA(VANTOR::GetHwnd(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    return;
  }
  vt::headless::KeyDown(VK_MENU);
  vt::headless::PressKey(VK_RETURN);
  vt::headless::KeyUp(VK_MENU);
}

struct SwitchCase {
  const char* name;
  bool windowed;
  Gesture gesture;
  bool enabled;
};

class SwitchGestureTest : public MainWindowTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchGestureTest, SwitchesTheFormBetweenFramesOnlyWhileEnabled) {
  const SwitchCase& c = GetParam();
  StartGame(c.windowed);
  VANTOR::EnableAltEnter(c.enabled);
  const HWND before = VANTOR::GetHwnd();
  bool windowedAfter = c.windowed;
  HWND hwndAfter = nullptr;
  RunLoop(10, [&](TestGame& g) {
    if (g.frames == 2) Perform(c.gesture);
    if (g.frames == 9) {
      windowedAfter = VANTOR::Windowed();
      hwndAfter = VANTOR::GetHwnd();
    }
  });
  if (c.enabled) {
    EXPECT_NE(windowedAfter, c.windowed);
    EXPECT_NE(hwndAfter, before);
    EXPECT_FALSE(IsWindow(before));
    EXPECT_EQ(game->Count("OnRestore 1"), 1);
  } else {
    EXPECT_EQ(windowedAfter, c.windowed);
    EXPECT_EQ(hwndAfter, before);
    EXPECT_EQ(game->Count("OnRestore"), 0);
  }
  EXPECT_EQ(game->frames, 10);  // the game ran on and ended by Stop
  EXPECT_EQ(Keys(game->hooks), std::vector<std::string>{});  // Alt-Enter is no key for the game
  EXPECT_EQ(TraceCount("exited normally"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, SwitchGestureTest,
    ::testing::Values(SwitchCase{"AltEnterFullScreen", false, Gesture::AltEnter, true},
                      SwitchCase{"AltEnterWindowed", true, Gesture::AltEnter, true},
                      SwitchCase{"MaximiseWindowed", true, Gesture::Maximise, true},
                      SwitchCase{"AltEnterOffFullScreen", false, Gesture::AltEnter, false},
                      SwitchCase{"AltEnterOffWindowed", true, Gesture::AltEnter, false}),
    [](const auto& info) { return std::string(info.param.name); });

// One switch per press of Alt-Enter, however the keys arrive around the switch; afterwards the
// keyboard is the game's again.
struct KeySequenceCase {
  const char* name;
  std::vector<std::pair<int, std::function<void()>>> script;  // frame, what the player does
  int switches;
};

void AltDown() { vt::headless::KeyDown(VK_MENU); }
void AltUp() { vt::headless::KeyUp(VK_MENU); }
void EnterDown() { vt::headless::KeyDown(VK_RETURN); }  // again while down: the key repeats
void EnterUp() { vt::headless::KeyUp(VK_RETURN); }
// Time passes: the moment after a switch, in which a press counts as the same, is over.
void Settle() { vt::AdvanceClock(600); }
void AltEnter() {
  AltDown();
  EnterDown();
  EnterUp();
  AltUp();
}

class KeySequenceTest : public MainWindowTest, public ::testing::WithParamInterface<KeySequenceCase> {};

TEST_P(KeySequenceTest, SwitchesOncePerPressAndTheKeysReachTheGameAfterwards) {
  const KeySequenceCase& c = GetParam();
  StartGame(true);
  RunLoop(140, [&](TestGame& g) {
    for (const auto& [frame, step] : c.script) {
      if (g.frames == frame) step();
    }
    if (g.frames == 130) {
      g.hooks.clear();
      AltDown();  // Alt alone switches nothing
      AltUp();
      vt::headless::PressKey(VK_LEFT);
      vt::headless::PressKey(VK_ESCAPE);
    }
  });
  EXPECT_EQ(game->Count("OnRestore 1"), 0) << "Alt alone switched";
  EXPECT_EQ(Keys(game->hooks), (std::vector<std::string>{KeyHook(VANTOR::VirtualKey(VK_LEFT)), KeyHook(27)}));
  EXPECT_EQ(VANTOR::Windowed(), c.switches % 2 == 0);
  EXPECT_FALSE(VANTOR::Kernel().modeSwitchPending);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, KeySequenceTest,
    ::testing::Values(
        KeySequenceCase{"PressAndRelease", {{2, AltEnter}}, 1},
        KeySequenceCase{"EnterHeldAndRepeating", {{2, AltDown}, {2, EnterDown}, {4, EnterDown}, {6, EnterDown},
                                                  {8, EnterDown}, {10, EnterUp}, {10, AltUp}}, 1},
        KeySequenceCase{"ReleasesAfterTheSwitch", {{2, AltDown}, {2, EnterDown}, {5, EnterUp}, {7, AltUp}}, 1},
        // A second press a moment after a switch is taken for the same press (the settle time).
        KeySequenceCase{"AltHeldEnterTwice", {{2, AltDown}, {2, EnterDown}, {3, EnterUp}, {50, Settle},
                                              {50, EnterDown}, {51, EnterUp}, {52, AltUp}}, 2},
        KeySequenceCase{"PressedAgainAtOnce", {{2, AltDown}, {2, EnterDown}, {3, EnterUp}, {4, AltUp},
                                               {5, AltDown}, {5, EnterDown}, {6, EnterUp}, {6, AltUp}}, 1},
        KeySequenceCase{"ThreeSwitches", {{2, AltEnter}, {40, Settle}, {40, AltEnter}, {80, Settle}, {80, AltEnter}},
                        3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, MaximiseWithTheSwitchOffMaximisesTheWindow) {
  StartGame(true);
  VANTOR::EnableAltEnter(false);
  Perform(Gesture::Maximise);
  Pump();
  EXPECT_TRUE(IsZoomed(VANTOR::GetHwnd()));
  EXPECT_FALSE(VANTOR::Kernel().modeSwitchPending);
}

TEST_F(MainWindowTest, AltF4DoesNothing) {
  StartGame(true);
  const HWND hwnd = VANTOR::GetHwnd();
  bool aliveAfter = false;
  RunLoop(8, [&](TestGame& g) {
    if (g.frames == 2) {
      vt::headless::KeyDown(VK_MENU);
      vt::headless::PressKey(VK_F4);
      vt::headless::KeyUp(VK_MENU);
    }
    if (g.frames == 7) aliveAfter = IsWindow(hwnd) != 0 && VANTOR::GetHwnd() == hwnd;
  });
  EXPECT_TRUE(aliveAfter);
  EXPECT_EQ(game->frames, 8);
  EXPECT_EQ(Keys(game->hooks), std::vector<std::string>{});
}

TEST_F(MainWindowTest, CloseBoxEndsTheMainLoop) {
  StartGame(true);
  const HWND hwnd = VANTOR::GetHwnd();
  RunLoop(100, [&](TestGame& g) {  // Stop at 100 only if the close box failed
    if (g.frames == 3) vt::headless::Close(hwnd);
  });
  EXPECT_EQ(game->frames, 3);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(TraceCount("exited normally"), 1);
  game->Uninit();
}

// --- Moving and sizing.

TEST_F(MainWindowTest, MovedWindowReportsItsClientCornerAndShowsFramesThere) {
  StartGame(true);
  const HWND hwnd = VANTOR::GetHwnd();
  RECT outer{};
  GetWindowRect(hwnd, &outer);
  ASSERT_TRUE(MoveWindow(hwnd, 120, 90, outer.right - outer.left, outer.bottom - outer.top, TRUE));
  const POINT corner = ClientPoint(0, 0);
  RECT client{};
  GetClientRect(hwnd, &client);
  // The size comes first with the client's width and height, then the move with its corner.
  EXPECT_EQ(game->hooks, (std::vector<std::string>{
                             "OnWindowMove " + std::to_string(client.right) + "," + std::to_string(client.bottom),
                             "OnWindowMove " + std::to_string(corner.x) + "," + std::to_string(corner.y)}));
  const RECT r = VANTOR::MainWindow().windowRect;
  EXPECT_EQ(r.left, corner.x);
  EXPECT_EQ(r.top, corner.y);
  EXPECT_EQ(r.right, corner.x + VANTOR::ScrXRes());
  EXPECT_EQ(r.bottom, corner.y + VANTOR::ScrYRes());
}

TEST_F(MainWindowTest, FullScreenWindowCoversTheScreenAndTellsTheGameNothing) {
  StartGame(false);
  MoveWindow(VANTOR::GetHwnd(), 30, 40, 200, 100, TRUE);
  EXPECT_EQ(game->Count("OnWindowMove"), 0);
  const RECT r = VANTOR::MainWindow().windowRect;
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYSCREEN));
}

}  // namespace
