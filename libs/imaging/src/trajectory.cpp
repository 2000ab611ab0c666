// Trajectories: the elapsed time of a path, and the straight line.
#include "vantor/trajectory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "vantor/win32.h"

void MvTrajectory::Begin(unsigned long elapsedMs) {
  start_ = GetTickCount() - static_cast<DWORD>(elapsedMs);
  active_ = true;
}

unsigned long MvTrajectory::Elapsed() const { return static_cast<DWORD>(GetTickCount() - start_); }

MvStraightLine::MvStraightLine(const CPoint& from, const CPoint& to, unsigned long duration)
    : from_(from), to_(to), duration_(duration) {}

void MvStraightLine::SetParams(const CPoint& from, const CPoint& to, unsigned long duration) {
  End();
  from_ = from;
  to_ = to;
  duration_ = duration;
}

namespace {

// Where a coordinate stands after elapsed of duration milliseconds, rounded to the nearest pixel;
// in 64 bits, so that long lines and long moves do not overflow.
LONG Along(LONG from, LONG to, unsigned long elapsed, unsigned long duration) {
  const double share = static_cast<double>(elapsed) / static_cast<double>(duration);
  return static_cast<LONG>(std::llround(static_cast<double>(from) + (static_cast<double>(to) - from) * share));
}

}  // namespace

CPoint MvStraightLine::CurrentPosition() {
  if (!IsActive()) return to_;
  const unsigned long elapsed = Elapsed();
  if (elapsed >= duration_) {
    End();
    return to_;
  }
  return CPoint(Along(from_.x, to_.x, elapsed, duration_), Along(from_.y, to_.y, elapsed, duration_));
}

CPoint MvStraightLine::CurrentVelocity() {
  if (!IsActive() || duration_ == 0) return CPoint(0, 0);
  // Held at the int range: a line of thousands of kilometres crossed in a millisecond has no use
  // for more.
  const auto perSecond = [this](LONG from, LONG to) {
    const long long v = (static_cast<long long>(to) - from) * 1000 / static_cast<long long>(duration_);
    return static_cast<LONG>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
  };
  return CPoint(perSecond(from_.x, to_.x), perSecond(from_.y, to_.y));
}
