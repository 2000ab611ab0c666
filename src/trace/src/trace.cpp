// The trace file and the debug flags.
#include <cstdarg>
#include <cstdio>

#include "vantor/base.h"
#include "vantor/platform.h"
#include "vantor/trace.h"
#include "vantor/trace_state.h"

namespace VANTOR {

TraceState& Trace() {
  // Made on first use and never destroyed, so that an entry written while the process exits finds it.
  static TraceState* const state = new TraceState;
  return *state;
}

void ResetTrace() { Trace() = TraceState(); }

namespace {

// The first entry of the process finds the folder, makes "Log" there and starts the clock.
void StartTrace(TraceState& t) {
  if (t.traceDirectory.IsEmpty()) t.traceDirectory = ExtractDirectory(GetModuleFileNameA(nullptr));
  MakeDirectory(t.traceDirectory + "Log");
  t.traceClock = GetTickCount();
  t.traceStarted = true;
}

}  // namespace

void Log(const char* text) {
  TraceState& t = Trace();
  if (!t.safeLogging) return;
  if (!t.traceStarted) StartTrace(t);
  const DWORD now = GetTickCount();
  const int elapsed = static_cast<int>(now - t.traceClock);
  t.traceClock = now;
  const MvString file = t.traceDirectory + "Log\\trace.log";
  std::FILE* out = vt::OpenFile(file, "a");
  if (!out) return;  // the entry is lost; there is nowhere to report it
  std::fprintf(out, "%8d-%s", elapsed, text ? text : "");
  std::fclose(out);
}

void DebugTrace(const char* format, ...) {
  if (!Trace().safeLogging || !format) return;  // not even the formatting while off
  CString text;
  va_list args;
  va_start(args, format);
  text.FormatV(format, args);
  va_end(args);
  Log(text);
}

namespace {

// What the platform and the libraries report (a setting that could not be written, a damaged
// picture) belongs in the trace too.
void TracePlatformReport(const char* line) { DebugTrace("%s\n", line); }

}  // namespace

void EnableSafeLogging(bool on) {
  Trace().safeLogging = on;
  if (on) vt::SetReportSink(&TracePlatformReport);
}
bool SafeLogging() { return Trace().safeLogging; }

void SetDebugMode(unsigned long bits, bool on) {
  std::uint32_t& flags = Trace().debugFlags;
  const auto mask = static_cast<std::uint32_t>(bits);
  flags = on ? (flags | mask) : (flags & ~mask);
}

unsigned long DebugMode() { return Trace().debugFlags; }

}  // namespace VANTOR
