// The kernel's trace file and debug flags.
//
// The trace is "Log\\trace.log" in the executable's folder, one "%8d-%s" entry per call (the
// milliseconds since the previous entry, then the text unchanged; no line break is added). The
// file is opened and closed for every entry so that it survives a crash. Nothing is written while
// safe logging is off; an entry that cannot be written is lost without a word.
#pragma once

#include "vantor/cstring.h"

namespace VANTOR {

// One trace entry with the text unchanged.
void Log(const char* text);
// One trace entry formatted with printf rules; while safe logging is off not even the formatting
// happens.
void DebugTrace(const char* format, ...) VT_PRINTF_FORMAT(1, 2);
// Switches the trace on or off (start-up switches it on when the registry says so).
void EnableSafeLogging(bool on);
// Whether the trace is being written.
bool SafeLogging();

// True sets the given bits of the debug flags, false clears them. Bit 0 lets overlays whose drawing
// is switched off draw anyway.
void SetDebugMode(unsigned long bits, bool on);
// The debug flags.
unsigned long DebugMode();

}  // namespace VANTOR
