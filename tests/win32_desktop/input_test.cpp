// Scripted desktop input becoming the messages a real desktop sends.
#include "recorder.h"
#include "vantor/headless.h"

namespace vt::test {
namespace {

// Plays the user at a headless desktop, moving the mouse, clicking, pressing keys and switching
// applications, and checks which window hears which message with which parameters. The input goes
// in through the headless and input calls, Pump then delivers what is queued, and RecordingTest
// keeps it in heard for the tests to search. SetUp ends with Pump and Forget so that the messages
// of creating the main window are not counted. Tests that make more windows call Forget again for
// the same reason.
class InputTest : public RecordingTest {
 protected:
  // A captioned window at (100, 50), 300 x 250: client area from (103, 75) to (397, 297).
  void SetUp() override {
    RecordingTest::SetUp();
    main = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    Pump();
    Forget();
  }
  // The newest recorded message of this kind, or an empty Heard if there was none, so that a
  // comparison fails instead of reading from an empty list.
  Heard Last(UINT message) {
    std::vector<Heard> all = Of(message);
    return all.empty() ? Heard{} : all.back();
  }
  HWND main = nullptr;
};

// Client coordinates are the screen's less the client origin (103, 75): (113, 95) becomes (10, 20)
// and (120, 100) becomes (17, 25). The flags give the state after the event, so the button going
// down is in its own message and the one going up is not.
TEST_F(InputTest, MouseMessagesCarryClientCoordinatesAndButtonFlags) {
  headless::MoveMouse(113, 95);
  headless::PressButton();
  headless::MoveMouse(120, 100);
  headless::KeyDown(VK_SHIFT);
  headless::PressButton(input::Button::Right);
  headless::ReleaseButton();
  Pump();
  std::vector<Heard> got;
  for (const Heard& h : heard) {
    // Pressing Shift sends a key message in between; the range keeps only the mouse messages, so
    // five are expected.
    if (h.message >= WM_MOUSEFIRST && h.message <= WM_MOUSELAST) got.push_back(h);
  }
  ASSERT_EQ(got.size(), 5u);
  struct Want {
    UINT message;
    WPARAM flags;
    int x, y;
  } want[] = {{WM_MOUSEMOVE, 0, 10, 20},
              {WM_LBUTTONDOWN, MK_LBUTTON, 10, 20},
              {WM_MOUSEMOVE, MK_LBUTTON, 17, 25},
              {WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON | MK_SHIFT, 17, 25},
              {WM_LBUTTONUP, MK_RBUTTON | MK_SHIFT, 17, 25}};
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].hwnd, main);
    EXPECT_EQ(got[i].message, want[i].message);
    EXPECT_EQ(got[i].wParam, want[i].flags);
    EXPECT_EQ(GET_X_LPARAM(got[i].lParam), want[i].x);
    EXPECT_EQ(GET_Y_LPARAM(got[i].lParam), want[i].y);
  }
}

// The wheel goes where a click would, with the cursor's screen position and the turn in the high
// word; outside every window, or without a turn, nobody hears it.
TEST_F(InputTest, TheWheelCarriesScreenCoordinatesAndItsTurn) {
  headless::MoveMouse(113, 95);
  headless::KeyDown(VK_SHIFT);
  input::MouseWheel(-240);
  input::MouseWheel(0);
  // (20, 20) lies outside the main window at (100, 50), so the last turn is lost; the turn of 0
  // was dropped before it. Only the -240 remains.
  headless::MoveMouse(20, 20);
  input::MouseWheel(120);
  Pump();
  const std::vector<Heard> got = Of(WM_MOUSEWHEEL);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].hwnd, main);
  EXPECT_EQ(LOWORD(got[0].wParam), MK_SHIFT);
  // The turn is signed but HIWORD is not: without the cast -240 would read as 65296.
  EXPECT_EQ(static_cast<SHORT>(HIWORD(got[0].wParam)), -240);
  EXPECT_EQ(GET_X_LPARAM(got[0].lParam), 113);
  EXPECT_EQ(GET_Y_LPARAM(got[0].lParam), 95);
}

// A screen point over the main window's frame and the hit code expected in wParam. The window
// spans (100, 50) to (400, 300): its caption ends at y = 75, its left frame at x = 103, and its
// bottom frame starts at y = 297.
struct NonClientCase {
  const char* name;
  int x, y;
  WPARAM hit;
};

class NonClientTest : public InputTest, public ::testing::WithParamInterface<NonClientCase> {};

// Over the frame the message is WM_NCMOUSEMOVE in place of WM_MOUSEMOVE, and its position is not
// converted to client coordinates.
TEST_P(NonClientTest, OverTheFrameTheWindowHearsANonClientMove) {
  headless::MoveMouse(GetParam().x, GetParam().y);
  Pump();
  EXPECT_TRUE(Of(WM_MOUSEMOVE).empty());
  ASSERT_EQ(Of(WM_NCMOUSEMOVE).size(), 1u);
  Heard h = Last(WM_NCMOUSEMOVE);
  EXPECT_EQ(h.wParam, GetParam().hit);
  EXPECT_EQ(GET_X_LPARAM(h.lParam), GetParam().x);  // screen coordinates
  EXPECT_EQ(GET_Y_LPARAM(h.lParam), GetParam().y);
}

INSTANTIATE_TEST_SUITE_P(Frame, NonClientTest,
                         ::testing::Values(NonClientCase{"caption", 200, 60, HTCAPTION},
                                           NonClientCase{"left_frame", 101, 150, HTBORDER},
                                           NonClientCase{"bottom_frame", 200, 298, HTBORDER}),
                         [](const auto& info) { return std::string(info.param.name); });

// Child rectangles are relative to the parent's client area, so the child's origin on the screen
// is (113, 85) and the inner one's is (118, 90). The point (123, 95) is thus (5, 5) in the inner
// window, and (168, 140) falls on the disabled child but arrives at its parent as (55, 55).
TEST_F(InputTest, MouseGoesToTheDeepestVisibleEnabledChild) {
  HWND child = Make(WS_CHILD | WS_VISIBLE, main, {10, 10, 110, 110}, 1);
  HWND inner = Make(WS_CHILD | WS_VISIBLE, child, {5, 5, 25, 25}, 2);
  HWND disabled = Make(WS_CHILD | WS_VISIBLE | WS_DISABLED, child, {50, 50, 70, 70}, 3);
  Forget();
  struct {
    int x, y;
    HWND target;
    int cx, cy;
  } cases[] = {{103 + 20, 75 + 20, inner, 5, 5},
               {103 + 12, 75 + 12, child, 2, 2},
               {103 + 65, 75 + 65, child, 55, 55},  // the disabled child passes it on
               {103 + 200, 75 + 150, main, 200, 150}};
  for (const auto& c : cases) {
    // Cleared for each point, so the count of one below is about this move alone.
    Forget();
    headless::MoveMouse(c.x, c.y);
    Pump();
    ASSERT_EQ(Of(WM_MOUSEMOVE).size(), 1u);
    Heard h = Last(WM_MOUSEMOVE);
    EXPECT_EQ(h.hwnd, c.target);
    EXPECT_EQ(GET_X_LPARAM(h.lParam), c.cx);
    EXPECT_EQ(GET_Y_LPARAM(h.lParam), c.cy);
  }
  (void)disabled;
}

TEST_F(InputTest, TheFrontWindowGetsTheMouseAndCaptureTakesItAnywhere) {
  HWND front = Make(WS_POPUP | WS_VISIBLE, nullptr, {150, 100, 250, 200});
  Forget();
  // This point lies inside both windows; the popup was made later and stands in front, so it gets
  // the move.
  headless::MoveMouse(160, 110);
  headless::MoveMouse(900, 700);  // over no window
  Pump();
  ASSERT_EQ(Of(WM_MOUSEMOVE).size(), 1u);
  EXPECT_EQ(Last(WM_MOUSEMOVE).hwnd, front);

  Forget();
  // With the capture set, the main window hears a move outside its bounds. Its client coordinates
  // are then negative, (-53, -35), which is why they are read with the signed macros.
  SetCapture(main);
  headless::MoveMouse(50, 40);
  Pump();
  ASSERT_EQ(Of(WM_MOUSEMOVE).size(), 1u);
  EXPECT_EQ(Last(WM_MOUSEMOVE).hwnd, main);
  EXPECT_EQ(GET_X_LPARAM(Last(WM_MOUSEMOVE).lParam), 50 - 103);
  EXPECT_EQ(GET_Y_LPARAM(Last(WM_MOUSEMOVE).lParam), 40 - 75);
}

// Showing the popup made it the foreground window, so the click has to switch back to the main
// one. The window losing activation hears WM_ACTIVATE first, the one gaining it last. The checks
// follow Click directly, so the switch must be done when it returns.
TEST_F(InputTest, ClickingAnInactiveWindowActivatesIt) {
  HWND other = Make(WS_POPUP | WS_VISIBLE, nullptr, {500, 500, 600, 600});
  ASSERT_EQ(GetForegroundWindow(), other);
  Forget();
  headless::Click(200, 200);
  EXPECT_EQ(GetForegroundWindow(), main);
  EXPECT_EQ(GetFocus(), main);
  ASSERT_FALSE(Of(WM_ACTIVATE).empty());
  EXPECT_EQ(Of(WM_ACTIVATE).front().hwnd, other);
  EXPECT_EQ(Of(WM_ACTIVATE).front().wParam, WA_INACTIVE);
  EXPECT_EQ(LOWORD(Last(WM_ACTIVATE).wParam), WA_ACTIVE);
  EXPECT_EQ(Last(WM_ACTIVATE).hwnd, main);
  EXPECT_TRUE(Of(WM_ACTIVATEAPP).empty());  // the application was active all along
}

// A disabled top-level window has no parent to pass the mouse on to, so neither the move nor the
// button press is heard.
TEST_F(InputTest, DisabledWindowSwallowsTheMouse) {
  EnableWindow(main, FALSE);
  headless::Click(200, 200);
  Pump();
  EXPECT_TRUE(Of(WM_LBUTTONDOWN).empty());
  EXPECT_TRUE(Of(WM_MOUSEMOVE).empty());
}

TEST_F(InputTest, SwitchingAppsSendsActivateAppToEveryTopLevelWindow) {
  HWND second = Make(WS_POPUP, nullptr, {0, 0, 10, 10});  // hidden windows hear it too
  SetForegroundWindow(main);
  Forget();
  // Leaving the application clears both the foreground window and the focus, and the two top-level
  // windows hear WM_ACTIVATEAPP with FALSE.
  headless::Deactivate(main);
  EXPECT_EQ(GetForegroundWindow(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
  std::vector<std::pair<HWND, WPARAM>> app;
  for (const Heard& h : Of(WM_ACTIVATEAPP)) app.emplace_back(h.hwnd, h.wParam);
  EXPECT_EQ(app.size(), 2u);
  for (const auto& [hwnd, active] : app) EXPECT_EQ(active, static_cast<WPARAM>(FALSE));

  headless::PressKey('A');  // nobody has the keyboard
  Pump();
  EXPECT_TRUE(Of(WM_KEYDOWN).empty());

  Forget();
  headless::Activate(main);
  EXPECT_EQ(GetForegroundWindow(), main);
  EXPECT_EQ(GetFocus(), main);
  EXPECT_EQ(Of(WM_ACTIVATEAPP).size(), 2u);
  EXPECT_EQ(Of(WM_ACTIVATEAPP).front().wParam, static_cast<WPARAM>(TRUE));
  // On the way back the focus comes last, after both kinds of activation message.
  EXPECT_EQ(Messages({WM_ACTIVATEAPP, WM_ACTIVATE, WM_SETFOCUS}).back(), WM_SETFOCUS);
  (void)second;
}

// One key press: the keys already held, the key under test, the message it should become, whether
// that message has the Alt bit, and the character that should follow.
struct AltCase {
  const char* name;
  std::vector<int> held;
  int vk;
  UINT message;
  bool altBit;
  WPARAM character;  // WM_CHAR or WM_SYSCHAR, 0 for none
};

class AltTest : public InputTest, public ::testing::WithParamInterface<AltCase> {};

TEST_P(AltTest, AltMakesSystemKeys) {
  const AltCase& c = GetParam();
  // The held keys are delivered and forgotten first, so that heard[0] belongs to the key under
  // test.
  for (int vk : c.held) headless::KeyDown(vk);
  Pump();
  Forget();
  headless::KeyDown(c.vk);
  Pump();
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard[0].message, c.message);
  EXPECT_EQ(heard[0].wParam, static_cast<WPARAM>(c.vk));
  EXPECT_EQ((heard[0].lParam & KF_ALTDOWN_LPARAM) != 0, c.altBit);
  // A system key is translated to WM_SYSCHAR, an ordinary one to WM_CHAR, so the message found
  // decides where the character is looked for.
  UINT charMessage = c.message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  std::vector<Heard> chars = Of(charMessage);
  EXPECT_EQ(chars.empty() ? 0 : chars[0].wParam, c.character);
}

// Characters are lower case because Shift is not down. F10 is a system key without the Alt bit,
// while Ctrl with Alt turns the press back into an ordinary one that gives no character.
INSTANTIATE_TEST_SUITE_P(Keys, AltTest,
                         ::testing::Values(AltCase{"plain", {}, 'X', WM_KEYDOWN, false, 'x'},
                                           AltCase{"alt_letter", {VK_MENU}, 'X', WM_SYSKEYDOWN, true, 'x'},
                                           AltCase{"alt_itself", {}, VK_MENU, WM_SYSKEYDOWN, true, 0},
                                           AltCase{"f10", {}, VK_F10, WM_SYSKEYDOWN, false, 0},
                                           AltCase{"ctrl_alt", {VK_CONTROL, VK_MENU}, 'X', WM_KEYDOWN, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, KeyUpAndRepeatCarryTheirStateBits) {
  headless::KeyDown('A');
  headless::KeyDown('A');  // auto-repeat
  headless::KeyUp('A');
  headless::KeyDown(VK_MENU);
  headless::KeyUp(VK_MENU);
  Pump();
  std::vector<std::pair<UINT, DWORD>> got;
  for (const Heard& h : heard) {
    // The mask keeps the top three bits of lParam: 31 for a key going up, 30 for a key that was
    // down before, 29 for Alt. The repeat therefore shows 0x40000000 and the release of A shows
    // both upper bits, 0xC0000000. WM_CHAR is left out as it only echoes the key.
    if (h.message != WM_CHAR) got.emplace_back(h.message, static_cast<DWORD>(h.lParam) & 0xE0000000u);
  }
  EXPECT_EQ(got, (std::vector<std::pair<UINT, DWORD>>{{WM_KEYDOWN, 0},
                                                      {WM_KEYDOWN, 0x40000000u},
                                                      {WM_KEYUP, 0xC0000000u},
                                                      {WM_SYSKEYDOWN, 0x20000000u},
                                                      {WM_SYSKEYUP, 0xE0000000u}}));
}

// GetKeyState is as of the last message taken; GetAsyncKeyState is as of now. Left and right
// keys show in their generic key.
TEST_F(InputTest, KeyStateFollowsTheMessagesTaken) {
  headless::KeyDown(VK_RSHIFT);
  EXPECT_TRUE(GetAsyncKeyState(VK_SHIFT) & 0x8000);
  // The press is still queued here, so only the asynchronous state knows of it; Pump brings the
  // other one up to date.
  EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);
  Pump();
  EXPECT_TRUE(GetKeyState(VK_SHIFT) & 0x8000);
  EXPECT_TRUE(GetKeyState(VK_RSHIFT) & 0x8000);
  EXPECT_FALSE(GetKeyState(VK_LSHIFT) & 0x8000);
  // The message names the generic Shift key, though the right one was pressed.
  EXPECT_EQ(Last(WM_KEYDOWN).wParam, static_cast<WPARAM>(VK_SHIFT));
  headless::KeyUp(VK_RSHIFT);
  Pump();
  EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000);

  EXPECT_FALSE(GetKeyState(VK_CAPITAL) & 1);
  // PressKey is down and up again, so afterwards the toggle bit (1) is set and the held bit
  // (0x8000) is not.
  headless::PressKey(VK_CAPITAL);
  Pump();
  EXPECT_TRUE(GetKeyState(VK_CAPITAL) & 1);  // toggled, not held
  EXPECT_FALSE(GetKeyState(VK_CAPITAL) & 0x8000);
}

// Nobody takes the Ctrl message here, as its window is destroyed first. The key state must still
// follow: down once the window is gone, and up again at the release, which has no window to go to.
TEST_F(InputTest, KeyStateDoesNotStickWhenTheWindowGoesWithItsKeysQueued) {
  headless::KeyDown(VK_CONTROL);
  DestroyWindow(main);
  EXPECT_TRUE(GetKeyState(VK_CONTROL) & 0x8000);
  MSG msg;
  PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
  headless::KeyUp(VK_CONTROL);  // nobody has the keyboard now
  EXPECT_FALSE(GetKeyState(VK_CONTROL) & 0x8000);
}

// Minimizing arrives as WM_SYSCOMMAND, which the window acts on while Pump runs, so IsIconic is
// asked only afterwards. Restoring also brings the window back to the foreground.
TEST_F(InputTest, MinimizeAndRestoreFromTheDesktopGoThroughSystemCommands) {
  headless::Minimize(main);
  Pump();
  EXPECT_TRUE(IsIconic(main));
  ASSERT_FALSE(Of(WM_SYSCOMMAND).empty());
  EXPECT_EQ(Of(WM_SYSCOMMAND)[0].wParam, SC_MINIMIZE);
  headless::Restore(main);
  Pump();
  EXPECT_FALSE(IsIconic(main));
  EXPECT_EQ(GetForegroundWindow(), main);
}

TEST_F(InputTest, KeysGoToTheFocusChild) {
  HWND edit = Make(WS_CHILD | WS_VISIBLE, main, {0, 0, 50, 20}, 5);
  // SetFocus returns the window that had the focus before, here the main one. From then on both
  // the key and its character go to the child, though the main window stays the active one.
  EXPECT_EQ(SetFocus(edit), main);
  Forget();
  headless::PressKey('K');
  Pump();
  ASSERT_FALSE(Of(WM_KEYDOWN).empty());
  EXPECT_EQ(Last(WM_KEYDOWN).hwnd, edit);
  EXPECT_EQ(Last(WM_CHAR).hwnd, edit);
}

}  // namespace
}  // namespace vt::test
