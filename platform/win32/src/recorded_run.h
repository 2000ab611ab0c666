// Recorded and replayed runs, as the Win32 layer's clock, event looks, input and presentation see
// them (recorded_run.cpp). Everything here is a pass-through unless VANTOR_RECORD, VANTOR_REPLAY
// or VANTOR_FRAME_HASHES is set.
#pragma once

#include <cstdint>

#include "recording_format.h"
#include "vantor/driver.h"
#include "vantor/platform.h"

namespace vt::run {

// The driver the Win32 layer runs on has just been made: a recording notes its desktop's mode, a
// replay gives the headless desktop the recorded one.
void DriverMade(Driver& driver);
// GetTickCount's answer: the clock's, noted when recording; the recording's, when replaying.
DWORD Answer(DWORD clock);
// One look for events: the driver's, with what the recording delivered at this look when replaying.
void PumpEvents(Driver& driver);
// A wait for events; a replay with events still to come does not wait.
void WaitEvents(Driver& driver, DWORD milliseconds);
// An input event the desktop delivers, for as long as it is delivered: noted when recording (its
// kind, window and two numbers, see recording::Event, or the characters of a text event), and
// meanwhile the clock answers the event's time without counting, so that the messages it posts
// carry the same time in a replay, which delivers it in a look for events wherever it came from.
class Delivery {
 public:
  Delivery(recording::Kind kind, std::uintptr_t window = 0, int a = 0, int b = 0);
  explicit Delivery(std::string_view utf8);
  ~Delivery();
  Delivery(const Delivery&) = delete;
  Delivery& operator=(const Delivery&) = delete;

 private:
  void Begin(recording::Event& event);
  bool watched_ = false;
  bool wasFrozen_ = false;
  DWORD wasAt_ = 0;
};
// A frame handed to the driver: its hash is written when asked for, and the driver shows it
// without the clock answers it asks for being counted (drivers ask differently).
void Present(Driver& driver, HWND hwnd, const FrameView& frame);

}  // namespace vt::run
