// SIGINT and SIGTERM end a program in an orderly way. The handler only marks the signal; the next
// look at the message queue turns it into the quit message, so the program shuts down as it does
// when its window closes. A second signal before that ends the process at once, as it would have.
#include <signal.h>

#include "vantor/platform.h"

namespace vt {

namespace {

volatile sig_atomic_t gPending = 0;  // a signal not yet turned into the quit message
int gEnding = 0;                     // the signal that was

void OnSignal(int number) {
  if (gPending) {
    signal(number, SIG_DFL);
    raise(number);
    return;
  }
  gPending = number;
}

}  // namespace

void EndOnSignals() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (int number : {SIGINT, SIGTERM}) sigaction(number, &action, nullptr);
}

bool SignalPending() { return gPending != 0; }

int TakePendingSignal() {
  const int number = gPending;
  if (!number) return 0;
  gPending = 0;
  gEnding = number;
  return number;
}

int EndingSignal() { return gEnding; }

}  // namespace vt
