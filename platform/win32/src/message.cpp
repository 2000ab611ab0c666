// The one message queue: posted and input messages in order, then the quit message, then
// WM_PAINT for a window that needs painting, as the Win32 queue hands them out.
#include <algorithm>

#include "recorded_run.h"
#include "vantor/platform.h"
#include "window_internal.h"

namespace vt::core {
namespace {

constexpr std::size_t kQueueLimit = 10000;
const HWND kThreadOnly = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1));

bool InRange(UINT message, UINT first, UINT last) {
  return (first == 0 && last == 0) || (message >= first && message <= last);
}

// A window filter takes the window and everything inside it; -1 takes only thread messages.
bool WindowMatches(HWND message, HWND filter) {
  if (!filter) return true;
  if (filter == kThreadOnly) return message == nullptr;
  return message && IsDescendant(filter, message);
}

void Retire(const Queued& q) {
  if (q.keyVk) ApplyKey(S().syncKeys, q.keyVk, q.keyDown);
}

// Parents before their children, front windows first.
HWND FindPaint(HWND hwnd, HWND filter) {
  Window* w = Find(hwnd);
  if (!w || !w->visible || w->minimized) return nullptr;
  if (w->needsPaint && WindowMatches(hwnd, filter)) return hwnd;
  for (HWND child : w->children) {
    if (HWND found = FindPaint(child, filter)) return found;
  }
  return nullptr;
}

MSG Make(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return MSG{hwnd, message, wParam, lParam, GetTickCount(), S().cursor};
}

// The next message that passes the filters, taken off the queue when remove is set.
bool Take(MSG* out, HWND filter, UINT first, UINT last, bool remove) {
  State& s = S();
  for (auto it = s.queue.begin(); it != s.queue.end();) {
    if (it->msg.hwnd && !Find(it->msg.hwnd)) {  // its window is gone
      Retire(*it);
      it = s.queue.erase(it);
      continue;
    }
    if (InRange(it->msg.message, first, last) && WindowMatches(it->msg.hwnd, filter)) {
      *out = it->msg;
      if (remove) {
        Retire(*it);
        s.queue.erase(it);
        ++s.serial;
      }
      return true;
    }
    ++it;
  }
  if (s.quitPosted && (!filter || filter == kThreadOnly) && InRange(WM_QUIT, first, last)) {
    *out = Make(nullptr, WM_QUIT, static_cast<WPARAM>(s.quitCode), 0);
    if (remove) {
      s.quitPosted = false;
      ++s.serial;
    }
    return true;
  }
  if (InRange(WM_PAINT, first, last) && filter != kThreadOnly) {
    for (HWND top : TopLevelWindows()) {
      if (HWND hwnd = FindPaint(top, filter)) {
        *out = Make(hwnd, WM_PAINT, 0, 0);  // stays until the window is validated
        return true;
      }
    }
  }
  return false;
}

}  // namespace

LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  WNDPROC proc = w->proc;
  return proc ? proc(hwnd, message, wParam, lParam) : DefWindowProcA(hwnd, message, wParam, lParam);
}

void Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, int keyVk, bool keyDown, bool front) {
  State& s = S();
  if (s.queue.size() >= kQueueLimit) {  // as the real desktop does: input beyond the limit is lost
    if (keyVk) ApplyKey(s.syncKeys, keyVk, keyDown);
    return;
  }
  Queued q{Make(hwnd, message, wParam, lParam), keyVk, keyDown};
  if (front) s.queue.push_front(q);
  else s.queue.push_back(q);
  ++s.serial;
}

void RemoveMessagesOf(HWND hwnd) {
  State& s = S();
  std::erase_if(s.queue, [hwnd](const Queued& q) {
    if (q.msg.hwnd != hwnd) return false;
    Retire(q);
    return true;
  });
  ++s.serial;
}

}  // namespace vt::core

using namespace vt::core;

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!FindOrFail(hwnd)) return 0;
  return Send(hwnd, message, wParam, lParam);
}

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd && !FindOrFail(hwnd)) return FALSE;
  if (S().queue.size() >= kQueueLimit) {
    SetLastError(ERROR_NOT_ENOUGH_QUOTA);
    return FALSE;
  }
  Post(hwnd, message, wParam, lParam);
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  State& s = S();
  s.quitPosted = true;
  s.quitCode = exitCode;
  ++s.serial;
}

namespace {

// A signal that ends the program arrives as the quit message, as if the program had asked for it.
void DeliverSignal() {
  if (const int number = vt::TakePendingSignal()) PostQuitMessage(128 + number);
}

}  // namespace

BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (!msg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DeliverSignal();
  vt::run::PumpEvents(vt::CurrentDriver());
  bool remove = removeFlags & PM_REMOVE;
  if (!Take(msg, hwnd, filterMin, filterMax, remove)) {
    // Under the virtual clock an empty look lets a millisecond pass, so that a loop that polls
    // the queue until some time is over (a start-up pump, a frame loop) gets there.
    vt::AdvanceClock(1);
    return FALSE;
  }
  if (remove) S().messageTime = msg->time;
  return TRUE;
}

// Waits through the driver while nothing is there. The headless driver never blocks: it runs the
// idle hook, or, with none, reports the endless wait and posts WM_QUIT so that the loop ends.
BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (!msg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  for (;;) {
    DeliverSignal();
    vt::run::PumpEvents(vt::CurrentDriver());
    if (Take(msg, hwnd, filterMin, filterMax, true)) {
      S().messageTime = msg->time;
      return msg->message == WM_QUIT ? FALSE : TRUE;
    }
    if (hwnd && hwnd != kThreadOnly && !FindOrFail(hwnd)) return -1;  // would wait for ever
    vt::run::WaitEvents(vt::CurrentDriver(), INFINITE);
  }
}

BOOL WaitMessage() {
  DeliverSignal();
  vt::run::PumpEvents(vt::CurrentDriver());
  MSG msg;
  if (!Take(&msg, nullptr, 0, 0, false)) vt::run::WaitEvents(vt::CurrentDriver(), INFINITE);
  return TRUE;
}

DWORD GetMessageTime() { return S().messageTime; }

LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg || !msg->hwnd) return 0;
  if (!FindOrFail(msg->hwnd)) return 0;
  return Send(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}
