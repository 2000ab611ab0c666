// The clock behind GetTickCount and Sleep, virtual and real; message times come from it.
#include "recorder.h"

namespace vt::test {
namespace {

using ClockTest = RecordingTest;

TEST_F(ClockTest, VirtualClockMovesOnlyThroughSleepAndAdvance) {
  ASSERT_TRUE(UsingVirtualClock());
  EXPECT_EQ(GetTickCount(), 0u);
  Sleep(25);
  EXPECT_EQ(GetTickCount(), 25u);
  AdvanceClock(1000);
  EXPECT_EQ(GetTickCount(), 1025u);
  Sleep(0);
  EXPECT_EQ(GetTickCount(), 1025u);
  SetVirtualTime(0xFFFFFFF0u);
  Sleep(0x20);
  EXPECT_EQ(GetTickCount(), 0x10u);  // wraps as the tick count does
}

TEST_F(ClockTest, MessagesAreStampedWithTheClock) {
  HWND hwnd = Make();
  SetVirtualTime(500);
  PostMessageA(hwnd, WM_USER, 0, 0);
  Sleep(40);
  MSG msg{};
  ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.time, 500u);
  EXPECT_EQ(GetMessageTime(), 500u);
}

// The real clock is not moved by AdvanceClock, and the virtual one starts where it stands.
TEST_F(ClockTest, RealClockIgnoresAdvanceAndVirtualStartsFromIt) {
  UseVirtualClock(false);
  DWORD start = GetTickCount();
  AdvanceClock(100000);
  Sleep(0);
  EXPECT_LT(GetTickCount() - start, 5000u);
  UseVirtualClock(true);
  EXPECT_LT(GetTickCount() - start, 5000u);
  DWORD now = GetTickCount();
  Sleep(100000);
  EXPECT_EQ(GetTickCount() - now, 100000u);
}

}  // namespace
}  // namespace vt::test
