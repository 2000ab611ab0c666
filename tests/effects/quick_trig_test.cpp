// The quick sine and cosine the effects place their points with: how near the library's they
// stay, the library's own beyond their range, and the edge test that sends a position near a
// rounding or cutting edge back to the library.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vantor/quick_trig.h"

namespace {

using effects::kQuickTrigError;

TEST(QuickTrigTest, StaysWithinItsErrorOfTheLibraryAcrossItsRange) {
  double worst = 0;
  // Sweeps by a step that is no fraction of a turn, near 0 and far out, both signs.
  for (const double from : {-3000.0, 0.0, 0.9e6}) {
    for (double a = from; a < from + 3000; a += 0.0137) {
      worst = std::max(worst, std::fabs(effects::QuickSin(a) - std::sin(a)));
      worst = std::max(worst, std::fabs(effects::QuickCos(a) - std::cos(a)));
    }
  }
  EXPECT_LT(worst, kQuickTrigError);
  for (const double a : {2e6, -1e9, std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(std::isnan(effects::QuickSin(a)), std::isnan(std::sin(a))) << a;
    if (std::isfinite(a)) {
      EXPECT_EQ(effects::QuickSin(a), std::sin(a)) << "beyond the range: the library's";
      EXPECT_EQ(effects::QuickCos(a), std::cos(a));
    }
  }
}

TEST(QuickTrigTest, PositionsNearAnEdgeGoBackToTheLibrary) {
  const struct {
    double value, edge, scale;
    bool near;
  } cases[] = {
      {12.5, 0.5, 100, true},            // on a rounding edge
      {12.5 + 1e-10, 0.5, 100, true},    // within the error times the scale of it
      {12.5 + 1e-6, 0.5, 100, false},
      {12.0, 0.5, 100, false},           // a whole number does not round either way
      {7.0, 0, 64, true},                // cut: on a whole number
      {7.0 - 1e-11, 0, 64, true},
      {6.9, 0, 64, false},
      {-1e-12, 0, 64, true},             // compared with 0
      {std::numeric_limits<double>::quiet_NaN(), 0, 1, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(effects::NearEdge(c.value, c.edge, c.scale), c.near) << c.value << " by " << c.edge;
  }
}

}  // namespace
