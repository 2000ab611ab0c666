// The trace file and the debug flags.
#include <cstdarg>
#include <cstdio>

#include "vantor/base.h"
#include "vantor/kernel.h"
#include "vantor/kernel_state.h"
#include "vantor/platform.h"

namespace VANTOR {

namespace {

// The first entry of the process finds the folder, makes "Log" there and starts the clock.
void StartTrace(KernelState& k) {
  if (k.traceDirectory.IsEmpty()) k.traceDirectory = ExtractDirectory(GetModuleFileNameA(nullptr));
  MakeDirectory(k.traceDirectory + "Log");
  k.traceClock = GetTickCount();
  k.traceStarted = true;
}

}  // namespace

void Log(const char* text) {
  KernelState& k = Kernel();
  if (!k.safeLogging) return;
  if (!k.traceStarted) StartTrace(k);
  const DWORD now = GetTickCount();
  const int elapsed = static_cast<int>(now - k.traceClock);
  k.traceClock = now;
  const MvString file = k.traceDirectory + "Log\\trace.log";
  std::FILE* out = vt::OpenFile(file, "a");
  if (!out) return;  // the entry is lost; there is nowhere to report it
  std::fprintf(out, "%8d-%s", elapsed, text ? text : "");
  std::fclose(out);
}

void DebugTrace(const char* format, ...) {
  if (!Kernel().safeLogging || !format) return;  // not even the formatting while off
  CString text;
  va_list args;
  va_start(args, format);
  text.FormatV(format, args);
  va_end(args);
  Log(text);
}

void EnableSafeLogging(bool on) { Kernel().safeLogging = on; }
bool SafeLogging() { return Kernel().safeLogging; }

void SetDebugMode(unsigned long bits, bool on) {
  std::uint32_t& flags = Kernel().debugFlags;
  const auto mask = static_cast<std::uint32_t>(bits);
  flags = on ? (flags | mask) : (flags & ~mask);
}

unsigned long DebugMode() { return Kernel().debugFlags; }

}  // namespace VANTOR
