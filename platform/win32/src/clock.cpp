// The one clock behind GetTickCount and Sleep: monotonic milliseconds, or a virtual count that
// moves only through Sleep and AdvanceClock so that waits in tests and headless runs take no time.
#include <sched.h>
#include <time.h>

#include <cerrno>

#include "recorded_run.h"
#include "vantor/platform.h"

namespace {

bool virtualClock = false;
DWORD virtualNow = 0;

DWORD RealTicks() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  auto ms = static_cast<unsigned long long>(ts.tv_sec) * 1000ull + static_cast<unsigned long long>(ts.tv_nsec) / 1000000ull;
  return static_cast<DWORD>(ms);  // wraps after 49.7 days, as the tick count does
}

void RealSleep(DWORD milliseconds) {
  if (milliseconds == 0) {
    sched_yield();
    return;
  }
  timespec left{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

}  // namespace

namespace vt {

// The virtual count starts where the real one is, so that time does not run backwards.
void UseVirtualClock(bool on) {
  if (on && !virtualClock) virtualNow = RealTicks();
  virtualClock = on;
}

bool UsingVirtualClock() { return virtualClock; }

void AdvanceClock(DWORD milliseconds) {
  if (virtualClock) virtualNow += milliseconds;
}

void SetVirtualTime(DWORD milliseconds) { virtualNow = milliseconds; }

}  // namespace vt

DWORD GetTickCount() { return vt::run::Answer(virtualClock ? virtualNow : RealTicks()); }

void Sleep(DWORD milliseconds) {
  if (virtualClock) {
    virtualNow += milliseconds == INFINITE ? 0 : milliseconds;  // nothing would ever wake it
    return;
  }
  if (milliseconds == INFINITE) return;
  RealSleep(milliseconds);
}
