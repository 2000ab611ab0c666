// MvSignal: a waitable handle, such as a process the program started; CHyperLink opens web
// addresses with the desktop's opener and hands back the signal of that process.
#pragma once

#include <memory>

#include "vantor/win32.h"

class MvSignal {
 public:
  MvSignal() = default;  // empty: no handle, never set
  // Takes over the handle; it is closed when the last copy of the signal goes.
  explicit MvSignal(HANDLE handle);

  // Copies share the one handle.
  MvSignal(const MvSignal&) = default;
  MvSignal& operator=(const MvSignal&) = default;
  MvSignal(MvSignal&&) noexcept = default;
  MvSignal& operator=(MvSignal&&) noexcept = default;

  // Nonzero once the handle is set (WaitForSingleObject answers WAIT_OBJECT_0 within ms
  // milliseconds; INFINITE waits for it). An empty signal answers 0 at once.
  int Wait(DWORD milliseconds) const;

  bool IsEmpty() const { return !handle_; }
  HANDLE Handle() const { return handle_ ? handle_.get() : nullptr; }
  void Reset() { handle_.reset(); }  // makes the signal empty

 private:
  struct Closer {
    void operator()(void* handle) const;
  };
  std::shared_ptr<void> handle_;
};

class CHyperLink {
 public:
  // Starts the desktop's opener for url: the program named by VANTOR_URL_OPENER, else
  // "xdg-open", without a shell, with url as its one argument, unchanged. The show command is
  // accepted for the callers' sake; the opener decides how its window appears. Answers the
  // signal of the opener process (set when it ends), or an empty signal when url is empty or the
  // opener cannot be started.
  static MvSignal GotoURL(const char* url, int showCommand);
};
