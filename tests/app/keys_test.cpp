// Keys and button presses posted to the main window of a game started on the headless desktop,
// keys asked for, and the browser round trip of a full-screen game.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app_fixture.h"
#include "vantor/headless.h"
#include "vantor/kernel_internal.h"
#include "vantor/kernel_state.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Runs the game with a real main window, so messages go through the queue and the window procedure
// instead of straight into HandleMouse. TearDown also runs after a skipped SetUp, hence the
// started flag: Uninit is called only when Init succeeded.
class StartedGameTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    if (!std::filesystem::exists(std::filesystem::path(VT_PLANE_ENGINE_DIR) / "RELEASE_PlaneSurface.dll"))
      GTEST_SKIP() << "the 2D backend module is not built";
    VANTOR::Kernel().engineDirectory = VT_PLANE_ENGINE_DIR;
  }
  void TearDown() override {
    if (started) game->Uninit();
    AppTest::TearDown();
  }
  void Start(bool windowed) {
    game->windowed = windowed;
    // started is set right after Init succeeds, before the window is checked, so a failed check
    // still leads to Uninit.
    ASSERT_EQ(game->Init(), 1);
    started = true;
    ASSERT_NE(VANTOR::GetHwnd(), nullptr);
    // Drops whatever starting up reported, so a test sees only the events it causes.
    game->events.clear();
  }
  // PeekMessageA returns at once when the queue is empty, so this handles what is waiting and
  // never blocks. Posted input shows up in events only after this has run.
  static void PumpMessages() {
    MSG msg{};
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  bool started = false;
};

TEST_F(StartedGameTest, PostedKeysArriveLikeTypedOnes) {
  Start(true);
  // A virtual key travels shifted up by 16 bits: VK_UP is 0x26 and arrives as 0x260000. This keeps
  // it apart from characters, since 'p' is 0x70 and so is VK_F1.
  game->PostKey(VANTOR::VirtualKey(VK_UP));
  game->PostKey('p');
  PumpMessages();
  EXPECT_THAT(game->events, ElementsAre("Key(0x260000,1)", "Key(0x70,1)"));
}

TEST_F(StartedGameTest, APostedButtonComesBackAsAButtonPress) {
  Start(true);
  TestButton& ok = AddTestButton("OK", CRect(100, 100, 110, 110));
  ASSERT_NE(game->ButtonMessage(), 0u);
  game->PostButton(&ok);
  PumpMessages();
  EXPECT_THAT(game->events, ElementsAre("Button(OK)"));
  // The cursor is at (0,0), outside the button's area, so registering it switches the highlight
  // off.
  EXPECT_THAT(ok.calls, ElementsAre("Highlight(off)")) << "only the registration touched the button";

  // The button pointer is a valid one, so only the message number, one too high, can make the game
  // ignore it.
  game->OnWMUser(game->ButtonMessage() + 1, 0, reinterpret_cast<long>(static_cast<MvButton*>(&ok)));
  EXPECT_THAT(game->events, ElementsAre("Button(OK)")) << "another application message is no press";
}

TEST_F(StartedGameTest, KeysAreDownOnlyWhileTheGameHasTheFocus) {
  Start(true);
  vt::headless::KeyDown(VK_LEFT);
  vt::headless::KeyDown('A');
  PumpMessages();
  const unsigned int left = VANTOR::VirtualKey(VK_LEFT);
  EXPECT_TRUE(game->IsKeyDown(left));
  EXPECT_TRUE(game->IsKeyDown('A'));
  EXPECT_FALSE(game->IsKeyDown(VANTOR::VirtualKey(VK_RIGHT)));

  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "AppTestOther";
  RegisterClassA(&wc);
  HWND other = CreateWindowExA(0, "AppTestOther", "other", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  // No key is released from here on, so the changing answers come from the focus and IgnoreFocus
  // alone.
  SetFocus(other);
  EXPECT_FALSE(game->IsKeyDown(left));
  game->IgnoreFocus(true);
  EXPECT_TRUE(game->IsKeyDown(left));
  game->IgnoreFocus(false);
  EXPECT_FALSE(game->IsKeyDown(left));
  DestroyWindow(other);
}

TEST_F(StartedGameTest, AFullScreenGameWaitsMinimisedForTheBrowser) {
  const std::filesystem::path opener = vt::test::ScratchDir() / "opener.sh";
  {
    // The inner block closes the script before it is run; Linux refuses to execute a file that is
    // still open for writing.
    std::ofstream script(opener);
    script << "#!/bin/sh\nexit 0\n";
  }
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  setenv("VANTOR_URL_OPENER", opener.c_str(), 1);
  Start(false);
  HWND hwnd = VANTOR::GetHwnd();
  ASSERT_FALSE(IsIconic(hwnd));

  ASSERT_TRUE(game->GotoURL("http://x/y", true));
  EXPECT_TRUE(IsIconic(hwnd));
  // The opener exits at once, but in its own process. Waiting for its end first makes sure the
  // single poll below finds it finished and restores the window.
  ASSERT_NE(game->BrowserSignal().Wait(INFINITE), 0);
  game->PollBrowserReturn();
  PumpMessages();
  EXPECT_FALSE(IsIconic(hwnd));
  EXPECT_TRUE(game->BrowserSignal().IsEmpty());
  unsetenv("VANTOR_URL_OPENER");
}

// Start is not called, so there is no main window to post to or to read keys for, and the null
// button must do no harm either.
TEST_F(StartedGameTest, PostingWithoutAMainWindowDoesNothing) {
  game->PostKey('p');
  game->PostButton(nullptr);
  PumpMessages();
  EXPECT_THAT(game->events, IsEmpty());
  EXPECT_FALSE(game->IsKeyDown('p'));
}

}  // namespace
