/*
 * Builds ramps of 24-bit colours between two ends, mixing each of the three low bytes separately
 * in integers. Both ramps put colour i at i / (n - 1) of the way, so for the same n the exclusive
 * ramp is the inclusive one without its ends.
 */
#include "vantor/color_tools.h"

namespace {

unsigned long Channel(unsigned long colour, int shift) { return (colour >> shift) & 0xFFu; }

// Step i of steps (i in 0..steps) from a to b, rounded to the nearest value.
unsigned long Mix(unsigned long a, unsigned long b, int i, int steps) {
  const unsigned long s = static_cast<unsigned long>(steps);
  const unsigned long k = static_cast<unsigned long>(i);
  // Adding half the divisor rounds to nearest: halfway from 0 to 255 is (255 + 1) / 2 = 128. steps
  // must be at least 1.
  return (a * (s - k) + b * k + s / 2) / s;
}

unsigned long RampColour(unsigned long from, unsigned long to, int i, int steps) {
  unsigned long out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    out |= Mix(Channel(from, shift), Channel(to, shift), i, steps) << shift;
  }
  return out;
}

}  // namespace

std::vector<unsigned long> MvColorTools::GetColorInterpolationsInclusive(unsigned long from, unsigned long to,
                                                                         int n) {
  std::vector<unsigned long> ramp;
  if (n < 1) return ramp;
  // A single colour would give Mix a divisor of 0.
  if (n == 1) {
    ramp.push_back(from & 0xFFFFFFu);
    return ramp;
  }
  ramp.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) ramp.push_back(RampColour(from, to, i, n - 1));
  return ramp;
}

std::vector<unsigned long> MvColorTools::GetColorInterpolationsExclusive(unsigned long from, unsigned long to,
                                                                         int n) {
  std::vector<unsigned long> ramp;
  if (n < 3) return ramp;
  ramp.reserve(static_cast<std::size_t>(n - 2));
  for (int i = 1; i < n - 1; ++i) ramp.push_back(RampColour(from, to, i, n - 1));
  return ramp;
}
