// A game may switch the form from inside any of its input hooks: the window whose handler called
// the hook is replaced while that handler still runs, and must outlive it (the sanitizer build
// sees any touch of a deleted window object). Afterwards the game has what a switch gives: a new
// window, OnRestore(true), the form stored, and input that reaches it.
#include <gtest/gtest.h>

#include <string>

#include "main_window_fixture.h"
#include "vantor/button.h"

namespace {

// A button that covers the whole window.
class EverywhereButton : public MvButton {
 public:
  bool IntersectsCursor(bool) override { return true; }
};

struct HookCase {
  const char* name;
  bool windowed;
  const char* hook;  // the hook whose call switches (prefix of what the game hears)
  void (*trigger)(MvVantorApp& game, MvButton& button);
  bool buttonRegistered = false;  // a button covering the window takes the clicks
};

void TypeCharacter(MvVantorApp&, MvButton&) { vt::headless::TypeText("a"); }
void PressArrow(MvVantorApp&, MvButton&) { vt::headless::PressKey(VK_LEFT); }

void ClickWindow(MvVantorApp&, MvButton&) {
  const POINT p = MainWindowTest::ClientPoint(20, 20);
  vt::headless::MoveMouse(p.x, p.y);
  MainWindowTest::Pump();
  vt::AdvanceClock(200);  // a click this soon after the first mouse message would not count
  vt::headless::Click(p.x, p.y);
}

void PostButton(MvVantorApp& game, MvButton& button) { game.PostButton(&button); }
void PostUserMessage(MvVantorApp&, MvButton&) { PostMessageA(VANTOR::GetHwnd(), 0x8123, 7, 9); }

void ReturnToTheGame(MvVantorApp&, MvButton&) {
  const HWND hwnd = VANTOR::GetHwnd();
  vt::headless::Deactivate(hwnd);
  vt::headless::Restore(hwnd);
  vt::headless::Activate(hwnd);
}

class HookSwitchTest : public MainWindowTest, public ::testing::WithParamInterface<HookCase> {};

TEST_P(HookSwitchTest, TheHookSwitchesAndTheGameGoesOn) {
  const HookCase& c = GetParam();
  StartGame(c.windowed);
  EverywhereButton button;
  if (c.buttonRegistered) button.RegisterButton("Everywhere");
  const HWND before = VANTOR::GetHwnd();
  int switches = 0;
  game->onHook = [&](TestGame&, const std::string& hook) {
    if (switches == 0 && hook.rfind(c.hook, 0) == 0) {
      ++switches;
      EXPECT_TRUE(VANTOR::SetWindowedMode(!c.windowed));
    }
  };
  c.trigger(*game, button);
  Pump();

  ASSERT_EQ(switches, 1) << "the hook was never heard";
  EXPECT_EQ(VANTOR::Windowed(), !c.windowed);
  EXPECT_NE(VANTOR::GetHwnd(), before);
  EXPECT_FALSE(IsWindow(before));
  EXPECT_EQ(game->Count("OnRestore 1"), 1);
  bool storedWindowed = c.windowed;
  MvReg(*game, "Vantor").GetPut("Windowed", storedWindowed, c.windowed);
  EXPECT_EQ(storedWindowed, !c.windowed);

  // The new window hears the player.
  game->hooks.clear();
  vt::headless::TypeText("b");
  Pump();
  EXPECT_EQ(Keys(game->hooks), std::vector<std::string>{KeyHook('b')});
  if (c.buttonRegistered) button.UnregisterButton();
}

INSTANTIATE_TEST_SUITE_P(
    Hooks, HookSwitchTest,
    ::testing::Values(HookCase{"CharacterKey", true, "OnKey 97", TypeCharacter},
                      HookCase{"NavigationKey", false, "OnKey", PressArrow},
                      HookCase{"LeftClick", true, "OnLeftClick", ClickWindow},
                      HookCase{"ButtonClicked", false, "OnButton", ClickWindow, true},
                      HookCase{"ButtonPosted", true, "OnButton", PostButton},
                      HookCase{"UserMessage", false, "OnWMUser 33059", PostUserMessage},
                      HookCase{"RestoreAfterReturn", false, "OnRestore 0", ReturnToTheGame}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
