// Recorded and replayed runs, as the Win32 layer's clock, event looks, input and presentation see
// them (recorded_run.cpp). Everything here is a pass-through unless VANTOR_RECORD, VANTOR_REPLAY
// or VANTOR_FRAME_HASHES is set.
#pragma once

#include <cstdint>

#include "recording_format.h"
#include "vantor/driver.h"
#include "vantor/platform.h"

namespace vt::run {

// GetTickCount's answer: the clock's, noted when recording; the recording's, when replaying.
DWORD Answer(DWORD clock);
// One look for events: the driver's, with what the recording delivered at this look when replaying.
void PumpEvents(Driver& driver);
// A wait for events; a replay with events still to come does not wait.
void WaitEvents(Driver& driver, DWORD milliseconds);
// An input event the desktop delivers, noted when recording: its kind, window and two numbers (see
// recording::Event), or the characters of a text event.
void Note(recording::Kind kind, std::uintptr_t window = 0, int a = 0, int b = 0);
void NoteText(std::string_view utf8);
// A frame handed to the driver: its hash is written when asked for.
void Presented(const FrameView& frame);

}  // namespace vt::run
