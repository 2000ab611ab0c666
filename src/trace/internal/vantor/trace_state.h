// The trace's own state, for the kernel's start-up and the tests.
#pragma once

#include <cstdint>

#include "vantor/mvstring.h"
#include "vantor/win32.h"

namespace VANTOR {

struct TraceState {
  bool safeLogging = false;
  MvString traceDirectory;    // ends in a separator; empty: the executable's folder, found at the first entry
  bool traceStarted = false;  // the first entry of the process was written (folder made, clock started)
  DWORD traceClock = 0;       // tick count of the previous entry
  std::uint32_t debugFlags = 0;
};

TraceState& Trace();
// Puts the trace back as at the start of the process.
void ResetTrace();

}  // namespace VANTOR
