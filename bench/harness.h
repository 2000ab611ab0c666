// The benchmarks' harness: batches of calls timed on the steady clock, the median over rounds of
// their time against ours, and the measured lines with the goals they are held to.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

constexpr int kRounds = 31;
constexpr double kBatchSeconds = 0.003;

// Seconds that calls calls of f take.
template <class F>
double Seconds(F& f, long calls) {
  const auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < calls; ++i) f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Calls enough for one batch of f to take kBatchSeconds: a power of two, so that dividing a
// batch's time by it is exact.
template <class F>
long Calls(F& f) {
  long calls = 1;
  while (Seconds(f, calls) < kBatchSeconds) calls *= 2;
  return calls;
}

inline double lastMicroseconds = 0;  // ours, per call, in the last MedianRatio

// Median over rounds of (time of one call of theirs / time of one call of ours), each round a
// batch of each, ours first: above 1, ours is faster. The median of our time per call goes to
// lastMicroseconds.
template <class Ours, class Theirs>
double MedianRatio(Ours& ours, long oursCalls, Theirs& theirs, long theirsCalls) {
  std::vector<double> ratios, oursTimes;
  for (int r = 0; r < kRounds; ++r) {
    const double a = Seconds(ours, oursCalls) / static_cast<double>(oursCalls);
    const double b = Seconds(theirs, theirsCalls) / static_cast<double>(theirsCalls);
    ratios.push_back(b / a);
    oursTimes.push_back(a);
  }
  std::nth_element(ratios.begin(), ratios.begin() + kRounds / 2, ratios.end());
  std::nth_element(oursTimes.begin(), oursTimes.begin() + kRounds / 2, oursTimes.end());
  lastMicroseconds = oursTimes[kRounds / 2] * 1e6;
  return ratios[kRounds / 2];
}

// A goal is a speed (ours against theirs, at least the goal: above 1 ours is faster), a cost (our
// time against theirs, below or at most the goal) or a count per call (at most the goal).
enum class Goal { SpeedAtLeast, CostBelow, CostAtMost, CountAtMost };

// The columns of a bench's measured lines: widths of the name, the value and the yardstick,
// decimals of the value and of our time.
struct Layout {
  int name, value, decimals, yardstick, microDecimals;
};

// The measured lines of a run, printed as they come, and the targets they are held to at the end.
class Targets {
 public:
  explicit Targets(Layout layout) : layout_(layout) {}

  // Prints the measured line with our time of the last MedianRatio and keeps it for Summary.
  void Report(const std::string& name, double value, const std::string& yardstick, Goal goal, double bound) {
    std::printf("  %-*s %*.*f %s%-*s (ours %.*f us)\n", layout_.name, name.c_str(), layout_.value,
                layout_.decimals, value, goal == Goal::CountAtMost ? "" : "x ", layout_.yardstick,
                yardstick.c_str(), layout_.microDecimals, lastMicroseconds);
    std::fflush(stdout);
    lines_.push_back(Line{name, value, yardstick, goal, bound});
  }

  // After an empty line, one line per target, met or missed; answers the exit status, 1 when any
  // target is missed.
  int Summary() const {
    std::printf("\n");
    int missed = 0;
    for (const Line& l : lines_) {
      // Speeds truncated, costs and counts rounded up, so that what is printed always agrees with
      // met or missed; small bounds get two more decimals than large ones, so that the rounding
      // takes at most half a percent of the bound.
      const int decimals = l.goal != Goal::SpeedAtLeast && l.bound < 0.1 ? 4 : 2;
      const double scale = decimals == 4 ? 10000 : 100;
      const double shown = l.goal == Goal::SpeedAtLeast ? std::floor(l.value * scale) / scale
                                                        : std::ceil(l.value * scale) / scale;
      const bool met = Met(l, shown);
      missed += !met;
      const char* relation = l.goal == Goal::SpeedAtLeast ? "≥" : (l.goal == Goal::CostBelow ? "<" : "≤");
      std::printf("target %s: %.*f %s%s (goal %s %.*f) %s\n", l.name.c_str(), decimals, shown,
                  l.goal == Goal::CountAtMost ? "" : "× ", l.yardstick.c_str(), relation, decimals, l.bound,
                  met ? "met" : "missed");
    }
    return missed == 0 ? 0 : 1;
  }

 private:
  struct Line {
    std::string name;
    double value;
    std::string yardstick;
    Goal goal;
    double bound;
  };

  static bool Met(const Line& l, double shown) {
    switch (l.goal) {
      case Goal::SpeedAtLeast: return shown >= l.bound;
      case Goal::CostBelow: return shown < l.bound;
      case Goal::CostAtMost:
      case Goal::CountAtMost: return shown <= l.bound;
    }
    return false;
  }

  Layout layout_;
  std::vector<Line> lines_;
};

}  // namespace bench
