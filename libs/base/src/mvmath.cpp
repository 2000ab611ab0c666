#include "vantor/mvmath.h"

#include <cmath>
#include <random>

#include "vantor/platform.h"

namespace {

std::mt19937_64& Generator() {
  static std::mt19937_64 generator{vt::RunSeed()};  // new each run, the recorded one in a replay
  return generator;
}

}  // namespace

double RandomProb() {
  // The top 53 bits make a double in [0, 1) exactly, never 1.
  return static_cast<double>(Generator()() >> 11) * 0x1.0p-53;
}

void SeedRandomProb(unsigned long seed) { Generator().seed(seed); }

int fcomp(double a, double b, double eps) {
  if (std::fabs(a - b) <= eps) return 0;
  return a < b ? -1 : 1;
}
