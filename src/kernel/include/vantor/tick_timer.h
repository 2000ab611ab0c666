// TickTimer: a stamp on the tick count (GetTickCount, so the virtual clock in tests and replays)
// that answers when a wait has passed. The tick count may wrap; differences are taken unsigned.
#pragma once

#include <cstdint>

#include "vantor/win32.h"

class TickTimer {
 public:
  // A wait this long never ends: timed work is switched off.
  static constexpr std::uint32_t kNever = 0xFFFFFFFF;

  // Started now.
  TickTimer() : stamp_(GetTickCount()) {}

  // Starts again, as if started ahead milliseconds ago (0: now).
  void Restart(std::uint32_t ahead) { stamp_ = GetTickCount() - ahead; }
  // At least ms milliseconds have passed since the stamp; then the stamp restarts now. kNever is
  // never over.
  bool Elapsed(std::uint32_t ms) {
    if (!Due(ms)) return false;
    stamp_ = GetTickCount();
    return true;
  }
  // What Elapsed would answer now, without restarting anything.
  bool Due(std::uint32_t ms) const { return ms != kNever && GetTickCount() - stamp_ >= ms; }

 private:
  std::uint32_t stamp_;
};
