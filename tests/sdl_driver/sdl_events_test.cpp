// The SDL driver on SDL's display-less video driver: SDL events pushed into its queue must come out
// of the Win32 layer as the right messages, at the right window, in client coordinates.
#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sdl_keys.h"
#include "sdl_key_event.h"
#include "test_support.h"
#include "vantor/driver.h"
#include "vantor/platform.h"
#include "vantor/win32.h"

namespace {

// One message as Recorder got it. A test pushes SDL events, PumpEvents has the driver translate
// them, DispatchQueued delivers the resulting messages to the window procedure, and the test then
// reads these records in the order they arrived.
struct Seen {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
// Global because the window procedure is a plain function. SetUp empties it after the windows are
// made, and the tests clear it again before a step they count, so that earlier messages don't
// spoil the count.
std::vector<Seen> g_seen;

// Records before handling, so messages that DefWindowProcA sends in turn land behind the one that
// caused them. WM_CLOSE must stop here: the default handling would destroy the window, and the
// close test still needs both.
LRESULT Recorder(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  g_seen.push_back({hwnd, message, wParam, lParam});
  if (message == WM_CLOSE) return 0;  // a close request is only recorded
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Two visible windows that don't overlap: the first covers columns 40..239, the second starts at
// column 400. A message sent to the wrong one, or computed from the wrong origin, therefore shows
// up.
class SdlEventsTest : public vt::test::SdlDummyTest {
 protected:
  void SetUp() override {
    SdlDummyTest::SetUp();
    ASSERT_TRUE(vt::test::RegisterTestClass("VantorSdlEventsTest", Recorder));
    a_ = Open("first", 40, 30);
    b_ = Open("second", 400, 300);
    ASSERT_NE(a_, nullptr);
    ASSERT_NE(b_, nullptr);
    // Creating and showing the windows causes messages of its own. They are delivered first and
    // then dropped, so a test starts from an empty record.
    vt::test::DispatchQueued();
    g_seen.clear();
  }

  static HWND Open(const char* title, int x, int y) {
    return CreateWindowExA(0, "VantorSdlEventsTest", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, 200,
                           150, nullptr, nullptr, nullptr, nullptr);
  }

  // The SDL window that mirrors hwnd, found by its title.
  static Uint32 SdlId(HWND hwnd) {
    // The title is the link between the two worlds, so the windows of a test need different
    // titles, shorter than this buffer.
    char title[64] = {};
    GetWindowTextA(hwnd, title, sizeof title);
    // SDL numbers its windows upwards from 1 and answers null for an id without a window, so gaps
    // are passed over. The bound merely ends the search.
    for (Uint32 id = 1; id < 1000; ++id) {
      SDL_Window* w = SDL_GetWindowFromID(id);
      if (w && std::strcmp(SDL_GetWindowTitle(w), title) == 0) return id;
    }
    // A non-fatal failure, because a function that returns a value can't use ASSERT. The 0
    // returned is no valid window id.
    ADD_FAILURE() << "no SDL window titled " << title;
    return 0;
  }

  // Queues the event without touching the real SDL window, so what is tested is the driver's
  // reaction to the report. data1 and data2 carry the new position for a move; the other events
  // here leave them 0.
  static void PushWindowEvent(HWND hwnd, Uint8 event, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SdlId(hwnd);
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    SDL_PushEvent(&e);
  }

  // x and y count from the SDL window's own corner, which is why the tests expect the same pair
  // back in lParam.
  static void PushButton(HWND hwnd, Uint8 button, bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SdlId(hwnd);
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }

  // Returns copies in order of arrival, so a result stays usable after g_seen is cleared.
  static std::vector<Seen> Messages(UINT message) {
    std::vector<Seen> out;
    for (const Seen& s : g_seen) {
      if (s.message == message) out.push_back(s);
    }
    return out;
  }

  HWND a_ = nullptr;
  HWND b_ = nullptr;
};

// Press and release use different points, 12,34 and 13,35, so a release that reused the position
// of the press would fail.
TEST_F(SdlEventsTest, MouseButtonsReachTheirWindowInClientCoordinates) {
  struct Case {
    Uint8 button;
    UINT down, up;
  };
  for (const Case& c : {Case{SDL_BUTTON_LEFT, WM_LBUTTONDOWN, WM_LBUTTONUP},
                        Case{SDL_BUTTON_RIGHT, WM_RBUTTONDOWN, WM_RBUTTONUP},
                        Case{SDL_BUTTON_MIDDLE, WM_MBUTTONDOWN, WM_MBUTTONUP}}) {
    SCOPED_TRACE(c.button);
    // Both windows, so that a wrong client origin cannot pass.
    for (HWND hwnd : {a_, b_}) {
      g_seen.clear();
      PushButton(hwnd, c.button, true, 12, 34);
      PushButton(hwnd, c.button, false, 13, 35);
      // The order matters: the pump turns SDL's events into window messages, and the dispatch then
      // brings those to Recorder.
      vt::CurrentDriver().PumpEvents();
      vt::test::DispatchQueued();
      auto downs = Messages(c.down);
      auto ups = Messages(c.up);
      ASSERT_EQ(downs.size(), 1u);
      ASSERT_EQ(ups.size(), 1u);
      EXPECT_EQ(downs[0].hwnd, hwnd);
      EXPECT_EQ(downs[0].lParam, MAKELPARAM(12, 34));
      EXPECT_EQ(ups[0].hwnd, hwnd);
      EXPECT_EQ(ups[0].lParam, MAKELPARAM(13, 35));
    }
  }
}

// SDL counts the wheel in notches; the desktop sends 120 a notch, positive away from the player,
// also where the system flips SDL's sign.
TEST_F(SdlEventsTest, TheWheelReachesTheWindowUnderTheMouseIn120thsOfANotch) {
  // The wheel events below are given no position, so this motion comes first and puts the mouse at
  // 20,30 inside the second window.
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.windowID = SdlId(b_);
  motion.motion.x = 20;
  motion.motion.y = 30;
  SDL_PushEvent(&motion);
  // Two notches the normal way give -2 * 120 = -240. One notch marked as flipped has its sign
  // turned back, giving -1 * 120 = -120; ignoring the flag would give +120.
  for (const auto& [notches, direction] : {std::pair{-2, SDL_MOUSEWHEEL_NORMAL}, {1, SDL_MOUSEWHEEL_FLIPPED}}) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = SdlId(b_);
    e.wheel.y = notches;
    e.wheel.direction = direction;
    SDL_PushEvent(&e);
  }
  // Loses nothing of the test's own input: the pushed events wait in SDL's queue until the pump
  // below.
  g_seen.clear();
  vt::CurrentDriver().PumpEvents();
  vt::test::DispatchQueued();
  const auto wheels = Messages(WM_MOUSEWHEEL);
  ASSERT_EQ(wheels.size(), 2u);
  EXPECT_EQ(wheels[0].hwnd, b_);
  // HIWORD is unsigned, so the cast restores the sign: -240 travels as 0xFF10, which is 65296
  // without it.
  EXPECT_EQ(static_cast<SHORT>(HIWORD(wheels[0].wParam)), -240);
  EXPECT_EQ(static_cast<SHORT>(HIWORD(wheels[1].wParam)), -120);
}

// Waiting may take the first event off SDL's queue. If the driver put it back at the end, the
// release would overtake the press; if it dropped it, the press would be missing.
TEST_F(SdlEventsTest, WaitedForEventIsHandledBeforeLaterOnes) {
  PushButton(a_, SDL_BUTTON_LEFT, true, 5, 5);
  PushButton(a_, SDL_BUTTON_LEFT, false, 5, 5);
  vt::CurrentDriver().WaitEvents(1000);  // returns at once: the queue is not empty
  vt::CurrentDriver().PumpEvents();
  vt::test::DispatchQueued();
  std::vector<UINT> order;
  for (const Seen& s : g_seen) {
    if (s.message == WM_LBUTTONDOWN || s.message == WM_LBUTTONUP) order.push_back(s.message);
  }
  // Comparing whole lists also catches a lost or doubled message, not just a swapped pair.
  EXPECT_EQ(order, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

TEST_F(SdlEventsTest, FocusMovingBetweenOurWindowsDoesNotDeactivateTheApp) {
  // The first window has to hold the focus beforehand, or the loss below would be no change.
  PushWindowEvent(a_, SDL_WINDOWEVENT_FOCUS_GAINED);
  vt::CurrentDriver().PumpEvents();
  vt::test::DispatchQueued();
  g_seen.clear();

  // SDL reports a change of focus as two events. Both are queued before one pump, so the driver
  // meets the loss with the gain right behind it.
  PushWindowEvent(a_, SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindowEvent(b_, SDL_WINDOWEVENT_FOCUS_GAINED);
  vt::CurrentDriver().PumpEvents();
  vt::test::DispatchQueued();
  // Passes without a WM_ACTIVATEAPP too; what must not appear is one that says the application
  // went inactive.
  for (const Seen& s : Messages(WM_ACTIVATEAPP)) EXPECT_NE(s.wParam, WPARAM{FALSE});

  g_seen.clear();
  PushWindowEvent(b_, SDL_WINDOWEVENT_FOCUS_LOST);
  vt::CurrentDriver().PumpEvents();
  vt::test::DispatchQueued();
  auto activations = Messages(WM_ACTIVATEAPP);
  // Needed because the loop below would pass on an empty list. Here no gain follows the loss, so
  // the application really is left.
  ASSERT_FALSE(activations.empty());
  for (const Seen& s : activations) EXPECT_EQ(s.wParam, WPARAM{FALSE});
}

TEST_F(SdlEventsTest, CloseBoxClosesItsWindowAndQuitClosesEvery) {
  PushWindowEvent(b_, SDL_WINDOWEVENT_CLOSE);
  vt::CurrentDriver().PumpEvents();
  vt::test::DispatchQueued();
  auto closes = Messages(WM_CLOSE);
  // Both windows are still there after this, since Recorder swallows the request. That is why the
  // quit below can be expected to reach two.
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_EQ(closes[0].hwnd, b_);

  g_seen.clear();
  // A quit names no window, so the driver has to pass it on to its windows itself.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  vt::CurrentDriver().PumpEvents();
  vt::test::DispatchQueued();
  closes = Messages(WM_CLOSE);
  ASSERT_EQ(closes.size(), 2u);
  // With two records in total, different handles mean one request for each window, in whichever
  // order.
  EXPECT_NE(closes[0].hwnd, closes[1].hwnd);
}

TEST_F(SdlEventsTest, UserMoveAndMinimizeReachTheWindowManager) {
  RECT before{};
  GetWindowRect(a_, &before);
  // The moved event speaks of the client area's corner, while GetWindowRect includes the frame.
  // Taking one for the other would shift the window by its border and caption.
  POINT origin{0, 0};
  ClientToScreen(a_, &origin);

  // An event at the window's own place is an echo of our own placing, not a move.
  PushWindowEvent(a_, SDL_WINDOWEVENT_MOVED, origin.x, origin.y);
  vt::CurrentDriver().PumpEvents();
  RECT after{};
  GetWindowRect(a_, &after);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);

  PushWindowEvent(a_, SDL_WINDOWEVENT_MOVED, origin.x + 50, origin.y + 30);
  vt::CurrentDriver().PumpEvents();
  vt::test::DispatchQueued();
  GetWindowRect(a_, &after);
  EXPECT_EQ(after.left, before.left + 50);
  EXPECT_EQ(after.top, before.top + 30);
  // A move must keep the size; the width would change if just the left edge followed.
  EXPECT_EQ(after.right - after.left, before.right - before.left);

  PushWindowEvent(a_, SDL_WINDOWEVENT_MINIMIZED);
  vt::CurrentDriver().PumpEvents();
  vt::test::DispatchQueued();
  EXPECT_TRUE(IsIconic(a_));
  PushWindowEvent(a_, SDL_WINDOWEVENT_RESTORED);
  vt::CurrentDriver().PumpEvents();
  vt::test::DispatchQueued();
  EXPECT_FALSE(IsIconic(a_));
}

TEST_F(SdlEventsTest, KeyRepeatsArriveAsFurtherKeyDowns) {
  // Key messages go to the window with the focus. Messages caused by the change of focus are
  // flushed and cleared before the keys are pushed.
  SetFocus(a_);
  vt::test::DispatchQueued();
  g_seen.clear();
  // repeat is SDL's mark for a press produced by holding the key down.
  auto push = [this](Uint32 type, Uint8 repeat) {
    vt::test::PushSdlKey(type, SdlId(a_), SDLK_q, SDL_SCANCODE_Q, repeat);
  };
  push(SDL_KEYDOWN, 0);
  push(SDL_KEYDOWN, 1);
  push(SDL_KEYUP, 0);
  vt::CurrentDriver().PumpEvents();
  vt::test::DispatchQueued();
  auto downs = Messages(WM_KEYDOWN);
  auto ups = Messages(WM_KEYUP);
  // The first press and its repeat both count, while the single release gives one WM_KEYUP.
  ASSERT_EQ(downs.size(), 2u);
  ASSERT_EQ(ups.size(), 1u);
  // SDL's key code for a letter is the lower-case character, the virtual key the upper-case one.
  for (const Seen& s : downs) EXPECT_EQ(s.wParam, WPARAM{'Q'});
  EXPECT_EQ(ups[0].wParam, WPARAM{'Q'});
  EXPECT_EQ(ups[0].hwnd, a_);
}

// Alt-Enter replaces the game's window while the keys are down: their releases, which SDL may
// address to the window that went, still let the keys up.
TEST_F(SdlEventsTest, AReleaseForAWindowThatWentStillCounts) {
  SetFocus(a_);
  vt::test::DispatchQueued();
  using vt::test::PushSdlKey;
  // The value has to be an id SDL hasn't given out; the fixture opens just two windows, far below
  // it.
  constexpr Uint32 kGone = 999;  // no window of ours
  PushSdlKey(SDL_KEYDOWN, SdlId(a_), SDLK_LALT, SDL_SCANCODE_LALT);
  PushSdlKey(SDL_KEYDOWN, SdlId(a_), SDLK_RETURN, SDL_SCANCODE_RETURN);
  PushSdlKey(SDL_KEYUP, kGone, SDLK_RETURN, SDL_SCANCODE_RETURN);
  PushSdlKey(SDL_KEYUP, kGone, SDLK_LALT, SDL_SCANCODE_LALT);
  PushSdlKey(SDL_KEYDOWN, kGone, SDLK_q, SDL_SCANCODE_Q);  // a press there is nobody's
  vt::CurrentDriver().PumpEvents();
  vt::test::DispatchQueued();
  // Bit 0x8000 says the key is down now; the mask leaves out the other state bits.
  EXPECT_EQ(GetAsyncKeyState(VK_RETURN) & 0x8000, 0);
  EXPECT_EQ(GetAsyncKeyState(VK_MENU) & 0x8000, 0);
  // GetKeyState follows the messages the thread has taken, GetAsyncKeyState the key itself, so Alt
  // is checked in both. VK_MENU stands for either Alt key, although the left one was pressed.
  EXPECT_EQ(GetKeyState(VK_MENU) & 0x8000, 0);
  EXPECT_EQ(GetAsyncKeyState('Q') & 0x8000, 0);
}

// Needs no fixture: the mapping is called directly with a key code and a scan code, without a
// window or an event.
TEST(SdlKeys, MapToVirtualKeys) {
  struct Case {
    SDL_Keycode key;
    SDL_Scancode scancode;
    // 0 where the key has no virtual key, as in the last two rows.
    int vk;
  };
  const Case cases[] = {
      {SDLK_a, SDL_SCANCODE_A, 'A'},
      {SDLK_z, SDL_SCANCODE_Z, 'Z'},
      {SDLK_a, SDL_SCANCODE_Q, 'A'},  // the layout's letter wins over the position
      {SDLK_0, SDL_SCANCODE_0, '0'},
      {SDLK_9, SDL_SCANCODE_9, '9'},
      {0xE9, SDL_SCANCODE_2, '2'},  // a non-ASCII key falls back to its US position
      {0xE9, SDL_SCANCODE_SEMICOLON, VK_OEM_1},
      {SDLK_F1, SDL_SCANCODE_F1, VK_F1},
      {SDLK_F12, SDL_SCANCODE_F12, VK_F12},
      {SDLK_KP_0, SDL_SCANCODE_KP_0, VK_NUMPAD0},
      {SDLK_KP_9, SDL_SCANCODE_KP_9, VK_NUMPAD0 + 9},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, VK_RETURN},
      {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, VK_DECIMAL},
      {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, VK_RETURN},
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, VK_ESCAPE},
      {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, VK_BACK},
      {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, VK_PRIOR},
      {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, VK_NEXT},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, VK_LEFT},
      {SDLK_DOWN, SDL_SCANCODE_DOWN, VK_DOWN},
      {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, VK_LSHIFT},
      {SDLK_RCTRL, SDL_SCANCODE_RCTRL, VK_RCONTROL},
      {SDLK_RALT, SDL_SCANCODE_RALT, VK_RMENU},
      {SDLK_EQUALS, SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
      {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, VK_OEM_3},
      {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
      {SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, VK_OEM_5},
      {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0},
      {SDLK_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY, 0},
  };
  for (const Case& c : cases) {
    // Both codes are printed because the key code alone doesn't identify a row: two rows share
    // 0xE9 and differ in position.
    EXPECT_EQ(vt::sdl::VirtualKey(c.key, c.scancode), c.vk) << "key " << c.key << " scancode " << c.scancode;
  }
}

}  // namespace
