// Sine and cosine quick enough for an effect's thousand points a frame, and the test that tells
// when a pixel position computed from them could differ from the library's.
//
// They stay within kQuickTrigError of std::sin and std::cos for arguments up to kQuickTrigRange
// in size (beyond that, and for non-finite arguments, they are the library's own). A caller that
// rounds or cuts a position computed from them computes it again with the library's whenever it
// lies nearer an edge than the error could carry it, so the pixels are always the library's.
#pragma once

#include <cmath>

namespace effects {

inline constexpr double kQuickTrigRange = 1e6;
inline constexpr double kQuickTrigError = 1e-13;  // the series and the reduction give ~1e-15

// x rounded to the nearest whole number (halves to even) without a library call, for |x| < 2^51.
inline double Nearest(double x) {
  constexpr double kShift = 0x1.8p52;
  return (x + kShift) - kShift;
}

// The argument less k quarter turns, r in about [-pi/4, pi/4], and k. A quarter turn in three
// parts of which the first two hold 33 bits each, so that k times them is exact for |k| < 2^20.
inline double QuarterTurns(double a, long long& k) {
  constexpr double kTwoOverPi = 6.36619772367581382433e-01;
  constexpr double kPart1 = 1.57079632673412561417e+00;
  constexpr double kPart2 = 6.07710050630396597660e-11;
  constexpr double kPart3 = 2.02226624879595063154e-21;
  const double n = Nearest(a * kTwoOverPi);
  k = static_cast<long long>(n);
  return ((a - n * kPart1) - n * kPart2) - n * kPart3;
}

// Taylor series to r^17 and r^16, by Horner's rule: on |r| <= pi/4 what they leave out is below
// 1e-17.
inline double SinSeries(double r) {
  constexpr double kTerms[] = {-1.0 / 6,         1.0 / 120,        -1.0 / 5040,          1.0 / 362880,
                               -1.0 / 39916800, 1.0 / 6227020800, -1.0 / 1307674368000,
                               1.0 / 355687428096000};
  const double s = r * r;
  double p = kTerms[7];
  for (int i = 6; i >= 0; --i) p = kTerms[i] + s * p;
  return r + r * s * p;
}
inline double CosSeries(double r) {
  constexpr double kTerms[] = {-1.0 / 2,        1.0 / 24,         -1.0 / 720,          1.0 / 40320,
                               -1.0 / 3628800, 1.0 / 479001600, -1.0 / 87178291200, 1.0 / 20922789888000};
  const double s = r * r;
  double p = kTerms[7];
  for (int i = 6; i >= 0; --i) p = kTerms[i] + s * p;
  return 1 + s * p;
}

// sin(a) from the quarter turns k past it. Only the series needed is worked out: a sweep over
// neighbouring angles, as the effects make, changes quadrant seldom, so the branch is foreseen.
inline double FromQuarterTurns(double r, long long k) {
  switch (k & 3) {
    case 0: return SinSeries(r);
    case 1: return CosSeries(r);
    case 2: return -SinSeries(r);
    default: return -CosSeries(r);
  }
}

inline double QuickSin(double a) {
  if (!(std::fabs(a) <= kQuickTrigRange)) return std::sin(a);
  long long k = 0;
  const double r = QuarterTurns(a, k);
  return FromQuarterTurns(r, k);
}

// cos(a) = sin(a + a quarter turn).
inline double QuickCos(double a) {
  if (!(std::fabs(a) <= kQuickTrigRange)) return std::cos(a);
  long long k = 0;
  const double r = QuarterTurns(a, k);
  return FromQuarterTurns(r, k + 1);
}

// v, computed from a quick sine or cosine scaled by scale, lies so near edge + a whole number
// (edge 0.5 for rounding, 0 for cutting and comparing with whole numbers) that the library's
// value could fall on the other side. The margin is many times what the error and the few
// operations after it could add up to.
inline bool NearEdge(double v, double edge, double scale) {
  const double d = v - edge;
  if (!(std::fabs(d) < 0x1p51)) return true;  // too large to tell: the library decides
  const double margin = 64 * kQuickTrigError * (1 + std::fabs(scale)) + 1e-12 * std::fabs(v);
  return !(std::fabs(d - Nearest(d)) >= margin);
}

}  // namespace effects
