// Losing and regaining the foreground: a full-screen game gives the desktop its mode back and
// sleeps minimised until it returns; a windowed one only tells the game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "main_window_fixture.h"
#include "vantor/surface.h"
#include "vantor/dialog_state.h"

namespace {

// A game surface that says when it was brought back.
class WatchedSurface : public MvSurface {
 public:
  int restored = 0;
  void OnRestore(bool modeSwitch) override {
    MvSurface::OnRestore(modeSwitch);
    if (!modeSwitch) ++restored;
  }
};

class ActivationTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    VANTOR::SetDispMode(VANTOR::DISPLAY_800x600x16);  // unlike the desktop's own mode
  }
};

TEST_F(ActivationTest, FullScreenGameGivesTheDisplayBackAndTakesItAgain) {
  StartGame(false);
  const HWND hwnd = VANTOR::GetHwnd();
  VANTOR::KernelState& k = VANTOR::Kernel();
  ASSERT_EQ(vt::test::ShownMode().dmPelsWidth, 800u);
  WatchedSurface sprite;
  ASSERT_TRUE(sprite.Create(16, 16));

  vt::headless::Deactivate(hwnd);
  Pump();
  EXPECT_EQ(game->Count("OnActivate 0"), 1);
  EXPECT_TRUE(IsIconic(hwnd));
  EXPECT_EQ(TraceCount("Restoring display mode\n"), 1);
  const DEVMODEA desktop = vt::test::ShownMode();
  EXPECT_EQ(desktop.dmPelsWidth, 1024u);
  EXPECT_EQ(desktop.dmPelsHeight, 768u);
  EXPECT_EQ(desktop.dmBitsPerPel, 32u);
  EXPECT_TRUE(k.primarySurface.IsLost());
  EXPECT_TRUE(sprite.IsLost());

  // No frames while away: the frame step only polls for the browser and sleeps.
  const int frames = game->frames;
  const unsigned long presented = VANTOR::GetCurrFrame();
  const DWORD before = GetTickCount();
  VANTOR::RunFrame();
  EXPECT_EQ(GetTickCount() - before, 10u);
  EXPECT_EQ(game->frames, frames);
  EXPECT_EQ(VANTOR::GetCurrFrame(), presented);

  vt::headless::Restore(hwnd);
  vt::headless::Activate(hwnd);
  Pump();
  EXPECT_EQ(game->Count("OnActivate 1"), 1);
  EXPECT_EQ(vt::test::ShownMode().dmPelsWidth, 800u);
  EXPECT_EQ(vt::test::ShownMode().dmBitsPerPel, 16u);
  EXPECT_EQ(TraceCount("restored some surfaces\n"), 1);
  EXPECT_FALSE(k.primarySurface.IsLost());
  EXPECT_FALSE(sprite.IsLost());
  EXPECT_EQ(sprite.restored, 1);
  EXPECT_EQ(game->Count("OnRestore 0"), 1);
  EXPECT_EQ(VANTOR::GetCurrFrame(), presented + 1);  // the one flip of the restore

  VANTOR::RunFrame();
  EXPECT_EQ(game->frames, frames + 1);
}

// Minimised from the task bar, the window is iconic before the deactivation arrives: the
// desktop gets its mode back all the same, and the game waits for the player.
TEST_F(ActivationTest, FullScreenGameMinimisedFromTheTaskBarGivesTheDisplayBack) {
  StartGame(false);
  const HWND hwnd = VANTOR::GetHwnd();
  vt::headless::Minimize(hwnd);
  Pump();
  EXPECT_TRUE(IsIconic(hwnd));
  EXPECT_EQ(game->Count("OnActivate 0"), 1);
  EXPECT_EQ(TraceCount("Restoring display mode\n"), 1);
  EXPECT_EQ(vt::test::ShownMode().dmPelsWidth, 1024u);
  EXPECT_TRUE(VANTOR::Kernel().primarySurface.IsLost());

  vt::headless::Deactivate(hwnd);  // once given back, nothing more to give
  Pump();
  EXPECT_EQ(TraceCount("Restoring display mode\n"), 1);

  vt::headless::Restore(hwnd);
  vt::headless::Activate(hwnd);
  Pump();
  EXPECT_EQ(vt::test::ShownMode().dmPelsWidth, 800u);
  EXPECT_FALSE(VANTOR::Kernel().primarySurface.IsLost());
  EXPECT_EQ(game->Count("OnRestore 0"), 1);
}

// The kernel itself minimises a full-screen game to make room for dialogs: that is no leaving,
// and the dialogs show over the game's own mode.
TEST_F(ActivationTest, FullScreenGameMinimisedForDialogsKeepsItsMode) {
  StartGame(false);
  VANTOR::Dialogs().fullScreenDialogSupport = 1;
  SendMessageA(VANTOR::GetHwnd(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  Pump();
  VANTOR::Dialogs().fullScreenDialogSupport = 0;
  EXPECT_TRUE(IsIconic(VANTOR::GetHwnd()));
  EXPECT_EQ(TraceCount("Restoring display mode\n"), 0);
  EXPECT_EQ(vt::test::ShownMode().dmPelsWidth, 800u);
}

// The whole trip inside the main loop: the game opens a browser and waits for it; the player is
// away meanwhile, and only the browser-return poll runs until the browser ends.
class BrowserTripTest : public ActivationTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BrowserTripTest, MainLoopRunsNoFramesWhileAwayAndResumesOnReturn) {
  const bool playerLeavesFirst = GetParam();
  ASSERT_EQ(setenv("VANTOR_URL_OPENER", "true", 1), 0);
  StartGame(false);
  const HWND hwnd = VANTOR::GetHwnd();
  bool framedWhileLost = false;
  DWORD left = 0;
  DWORD back = 0;
  int restoredModes = 0;  // counted before Stop, whose hiding of the window deactivates the game too
  RunLoop(8, [&](TestGame& g) {
    if (VANTOR::Kernel().primarySurface.IsLost()) framedWhileLost = true;
    if (g.frames == 4) back = GetTickCount();
    if (g.frames == 7) restoredModes = TraceCount("Restoring display mode\n");
    if (g.frames != 3) return;
    if (playerLeavesFirst) {
      vt::headless::Deactivate(hwnd);
      Pump();
    }
    left = GetTickCount();
    EXPECT_TRUE(g.GotoURL("http://example.invalid/page", true));  // minimises a full-screen game
  });
  unsetenv("VANTOR_URL_OPENER");
  EXPECT_FALSE(framedWhileLost);
  EXPECT_EQ(game->frames, 8);
  EXPECT_EQ(restoredModes, 1);
  EXPECT_EQ(TraceCount("restored some surfaces\n"), 1);
  EXPECT_EQ(game->Count("OnRestore 0"), 1);
  // At least one 10 ms sleep of the frame step lies between leaving and coming back.
  EXPECT_GE(back - left, 10u);
}

INSTANTIATE_TEST_SUITE_P(Ways, BrowserTripTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "PlayerLeavesFirst" : "BrowserOnly"; });

TEST_F(ActivationTest, WindowedGameOnlyHearsOfIt) {
  StartGame(true);
  const HWND hwnd = VANTOR::GetHwnd();
  const DEVMODEA before = vt::test::ShownMode();
  vt::headless::Deactivate(hwnd);
  Pump();
  EXPECT_EQ(game->Count("OnActivate 0"), 1);
  EXPECT_FALSE(IsIconic(hwnd));
  EXPECT_EQ(TraceCount("Restoring display mode\n"), 0);
  EXPECT_EQ(vt::test::ShownMode().dmPelsWidth, before.dmPelsWidth);
  EXPECT_EQ(vt::test::ShownMode().dmBitsPerPel, before.dmBitsPerPel);
  EXPECT_FALSE(VANTOR::Kernel().primarySurface.IsLost());

  vt::headless::Activate(hwnd);
  Pump();
  EXPECT_EQ(game->Count("OnActivate 1"), 1);
  EXPECT_EQ(TraceCount("restored some surfaces\n"), 0);
  EXPECT_EQ(game->Count("OnRestore"), 0);
}

}  // namespace
