// Colour ramps. Colours are 0x00BBGGRR; each of red, green and blue runs in a straight line
// between the two ends, rounded to the nearest step. The top byte of a ramp colour is 0.
#pragma once

#include <vector>

class MvColorTools {
 public:
  // n colours from `from` to `to`, both included: entry 0 is from, entry n - 1 is to (n = 1 gives
  // just from). Empty for n < 1.
  static std::vector<unsigned long> GetColorInterpolationsInclusive(unsigned long from, unsigned long to,
                                                                    int n);

  // The same n-step ramp without its two ends: the n - 2 colours strictly between from and to,
  // starting next to from. Empty for n < 3.
  static std::vector<unsigned long> GetColorInterpolationsExclusive(unsigned long from, unsigned long to,
                                                                    int n);
};
