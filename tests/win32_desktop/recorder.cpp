/*
 * Captures the messages that reach windows of the test class, so that a test can check their order
 * and contents. A static pointer to the running fixture links the plain window procedure to that
 * test's list and optional answer function; SetUp sets it before the test creates windows. A
 * message is first recorded, then offered to the answer function, and goes to the default
 * procedure if no value comes back.
 */
#include "recorder.h"

#include <algorithm>

namespace vt::test {

RecordingTest* RecordingTest::current = nullptr;

void RecordingTest::SetUp() {
  HeadlessTest::SetUp();
  current = this;
  WNDCLASSA wc{};
  wc.lpfnWndProc = &RecordingTest::Proc;
  wc.lpszClassName = kClass;
  RegisterClassA(&wc);  // classes outlive ResetPlatform: the first test registers it
}

void RecordingTest::TearDown() {
  // The base class cleans up while the pointer is still set, so messages sent during that step
  // still find a live fixture.
  HeadlessTest::TearDown();
  current = nullptr;
}

LRESULT RecordingTest::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (current) {
    // Recording first keeps nested sends in calling order: the outer message is listed before
    // those its answer sends.
    current->heard.push_back(Heard{hwnd, message, wParam, lParam});
    if (current->answer) {
      if (std::optional<LRESULT> r = current->answer(hwnd, message, wParam, lParam)) return *r;
    }
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

HWND RecordingTest::Make(DWORD style, HWND parent, RECT r, int id) {
  // The rectangle holds edges while the call wants sizes: the default {100, 50, 400, 300} makes a
  // window 300 by 250. The id travels in the menu argument, which is the control id for a child.
  return CreateWindowExA(0, kClass, "test", style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                         reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
}

std::vector<UINT> RecordingTest::Messages(std::vector<UINT> only) const {
  std::vector<UINT> out;
  for (const Heard& h : heard) {
    // An empty list means every kind.
    if (only.empty() || std::find(only.begin(), only.end(), h.message) != only.end()) out.push_back(h.message);
  }
  return out;
}

std::vector<Heard> RecordingTest::Of(UINT message) const {
  std::vector<Heard> out;
  for (const Heard& h : heard) {
    if (h.message == message) out.push_back(h);
  }
  return out;
}

int RecordingTest::Pump() {
  int n = 0;
  MSG msg;
  // The quit message stays queued for the test to see.
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT) {
    PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    // Ends the loop if messages never run out, for example a window that is never validated.
    if (++n > 10000) break;
  }
  return n;
}

}  // namespace vt::test
