// The main window of a started game: its class, styles and size in both forms, the class icon from
// the executable's icon groups, and Stop.
#include <gtest/gtest.h>

#include <string>

#include "scripted_game.h"
#include "vantor/headless.h"
#include "vantor/kernel_internal.h"
#include "vantor/kernel_state.h"
#include "vantor/resources.h"

namespace {

// Icon bytes are opaque to the platform; any will do.
const unsigned char kIconA[] = {0x89, 'P', 'N', 'G', 1};
const unsigned char kIconB[] = {0x89, 'P', 'N', 'G', 2};
const unsigned char kIconC[] = {0x89, 'P', 'N', 'G', 3};

}  // namespace

// Enumerated in table order: 12 is the last.
VT_RESOURCES(VT_RESOURCE(vt::res::kGroupIcon, 30, kIconA, sizeof kIconA),
             VT_RESOURCE(vt::res::kGroupIcon, 20, kIconB, sizeof kIconB),
             VT_RESOURCE(vt::res::kGroupIcon, 12, kIconC, sizeof kIconC));

namespace {

// The class name is a fixed prefix joined directly to the game's name, "Test Game", with no
// separator.
constexpr char kClassName[] = "VANTORWINDTest Game";
constexpr char kEndLine[] = "---------------------------------------------------------------";

// The buffer starts zeroed, so a failed read gives an empty string. Captions beyond 63 characters
// would be cut.
std::string Caption(HWND hwnd) {
  char text[64] = {};
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

// The call returns a signed, pointer-sized value; the cast lets it be compared with the unsigned
// style masks.
DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE)); }
DWORD ExStyle(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_EXSTYLE)); }

using WindowTest = ScriptedGameTest;

// The groups are numbered 30, 20 and 12 in table order. Taking the first one, or the highest
// number, would give 30 and fail here.
TEST_F(WindowTest, ClassIsNamedForTheGameWithTheLastIconGroup) {
  ASSERT_TRUE(Start(false));
  EXPECT_EQ(VANTOR::Kernel().windowClassName, MvString(kClassName));
  WNDCLASSA wc{};
  ASSERT_TRUE(GetClassInfoA(GetModuleHandleA(nullptr), kClassName, &wc));
  EXPECT_EQ(wc.style, static_cast<UINT>(CS_HREDRAW | CS_VREDRAW));
  EXPECT_EQ(wc.hCursor, LoadCursorA(nullptr, IDC_ARROW));
  // With no background brush the system does not erase the window, which leaves its painting to
  // the game.
  EXPECT_EQ(wc.hbrBackground, nullptr);
  const HICON last = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(12));
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(wc.hIcon, last);
  ASSERT_NE(vt::IconData(wc.hIcon), nullptr);
  // Both sides are addresses, so this shows that the class icon leads back to the very array in
  // the resource table, not merely to equal bytes.
  EXPECT_EQ(vt::IconData(wc.hIcon)->data, kIconC);
}

TEST_F(WindowTest, FullScreenIsATopmostPopupOverTheScreen) {
  VANTOR::SetDispMode(VANTOR::DISPLAY_800x600x16);
  ASSERT_TRUE(Start(false));
  const HWND hwnd = VANTOR::GetHwnd();
  EXPECT_EQ(Caption(hwnd), "Test Game");
  const DWORD style = WS_POPUP | WS_VISIBLE | WS_SYSMENU;
  EXPECT_EQ(Style(hwnd) & style, style);
  // WS_CAPTION is made of two bits, border and dialog frame; a result of 0 means that neither is
  // set.
  EXPECT_EQ(Style(hwnd) & WS_CAPTION, 0u) << "no caption full-screen";
  EXPECT_EQ(ExStyle(hwnd) & WS_EX_TOPMOST, static_cast<DWORD>(WS_EX_TOPMOST));
  RECT rect{};
  ASSERT_TRUE(GetWindowRect(hwnd, &rect));
  EXPECT_EQ(CRect(rect), CRect(0, 0, 800, 600));
}

// The frame is added around the client area: twice the fixed frame in each direction, and the
// caption once in height. A 640 x 480 client therefore needs a larger outer window.
TEST_F(WindowTest, WindowedClientAreaIsTheScreenSize) {
  ASSERT_TRUE(Start(true));
  const HWND hwnd = VANTOR::GetHwnd();
  EXPECT_EQ(Caption(hwnd), "Test Game");
  EXPECT_EQ(Style(hwnd) & WS_POPUP, 0u);
  EXPECT_EQ(Style(hwnd) & (WS_SYSMENU | WS_MINIMIZEBOX), static_cast<DWORD>(WS_SYSMENU | WS_MINIMIZEBOX));
  EXPECT_EQ(ExStyle(hwnd) & WS_EX_TOPMOST, 0u);
  EXPECT_TRUE(IsWindowVisible(hwnd));
  RECT client{};
  ASSERT_TRUE(GetClientRect(hwnd, &client));
  EXPECT_EQ(CRect(client), CRect(0, 0, 640, 480));
  RECT outer{};
  ASSERT_TRUE(GetWindowRect(hwnd, &outer));
  EXPECT_EQ(outer.right - outer.left, 640 + 2 * GetSystemMetrics(SM_CXFIXEDFRAME));
  EXPECT_EQ(outer.bottom - outer.top,
            480 + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFIXEDFRAME));
}

TEST_F(WindowTest, WindowedStartReturnsToTheSavedPlace) {
  MvReg appKey(*game);
  // The place has to be stored before Start, which positions the window. StopTest checks the other
  // half, that these two values are written when a windowed game ends.
  appKey.Put("VantorX", 200ul);
  appKey.Put("VantorY", 100ul);
  ASSERT_TRUE(Start(true));
  RECT outer{};
  ASSERT_TRUE(GetWindowRect(VANTOR::GetHwnd(), &outer));
  EXPECT_EQ(outer.left, 200);
  EXPECT_EQ(outer.top, 100);
}

// --- Stop

struct StopCase {
  const char* name;
  bool windowed;
};

class StopTest : public ScriptedGameTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopTest, EndsTheMainLoopNormally) {
  const bool windowed = GetParam().windowed;
  ASSERT_TRUE(Start(windowed));
  const HWND hwnd = VANTOR::GetHwnd();
  if (windowed) {
    // Moves the window to a place that start-up did not choose, so the 100 and 50 read back at the
    // end must come from this move.
    ASSERT_TRUE(MoveWindow(hwnd, 100, 50, 700, 550, TRUE));
  }
  DWORD stoppedAt = 0;
  game->onFrame = [&](TestGame& g) {
    if (g.frames != 3) return;
    // Read just before Stop on the virtual clock, so it can be compared for equality with the time
    // Stop keeps for its forced exit.
    stoppedAt = GetTickCount();
    VANTOR::Stop();
  };
  EXPECT_EQ(game->Execute(), 0);
  EXPECT_EQ(game->frames, 3);
  const VANTOR::KernelState& k = VANTOR::Kernel();
  EXPECT_TRUE(k.forcedExitArmed);
  EXPECT_EQ(k.forcedExitTimer, stoppedAt);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_NE(Trace().find(std::string("exited normally") + "       0-" + kEndLine), std::string::npos) << Trace();

  unsigned long x = 0;
  unsigned long y = 0;
  const MvConstReg appKey(*game);
  // Get tells whether the value was there. A full-screen run must leave no saved place, so the
  // expected answer is the form itself.
  EXPECT_EQ(appKey.Get("VantorX", x), windowed);
  EXPECT_EQ(appKey.Get("VantorY", y), windowed);
  if (windowed) {
    EXPECT_EQ(x, 100ul);
    EXPECT_EQ(y, 50ul);
  }
  game->Uninit();
}

// A main loop that never sees the quit message after Stop ends the process 10 s later.
TEST_F(WindowTest, StopEndsAMainLoopThatHangsAfterTenSeconds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // the platform runs a thread of its own
  ASSERT_TRUE(Start(false));
  // The block runs in a child process, so the forced exit ends the child and not the test run.
  // Exit code 1 sets it apart from the 0 of a normal end.
  EXPECT_EXIT(
      {
        VANTOR::Stop();
        MSG msg{};
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }  // the quit message is lost
        VANTOR::RunMainLoop();
      },
      ::testing::ExitedWithCode(1), "");
  // The parent never enters the main loop in this test, so the line it finds in the trace was
  // written by the child.
  EXPECT_EQ(TraceCount("forced exit after 10 seconds"), 1);
}

INSTANTIATE_TEST_SUITE_P(Forms, StopTest,
                         ::testing::Values(StopCase{"FullScreen", false}, StopCase{"Windowed", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
