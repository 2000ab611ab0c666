/*
 * Checks picture effects one point at a time: transforms that say which picture point to show at a
 * position, effects that recolour a pixel, and the colour ramps. The Apply calls return whether
 * anything changed and hand the new value or level back by reference and a colour through a
 * pointer. Tables of cases sit on and around the bounds, whose right edge is outside, and the
 * checks that change an object's shift or phase come after its table.
 */
#include <gtest/gtest.h>

#include "vantor/color_tools.h"
#include "vantor/effects.h"

namespace {

struct TransformCase {
  const char* name;
  int x, y;
  bool moved;
  CPoint shows;  // meaningful when moved
};

TEST(ShiftTransform, ShowsThePictureMovedInsideItsBounds) {
  // A picture moved by (3, -2) is shown by looking up the position minus the shift: (12, 15) gives
  // (12 - 3, 15 + 2) = (9, 17). The corner's source (7, 12) lies outside the bounds and still
  // counts as moved.
  MvShiftTransform shift(CRect(10, 10, 20, 20), 3, -2);
  const TransformCase cases[] = {
      {"inside", 12, 15, true, CPoint(9, 17)},
      {"top-left corner", 10, 10, true, CPoint(7, 12)},
      {"right edge is outside", 20, 15, false, {}},
      {"above", 12, 9, false, {}},
  };
  for (const TransformCase& c : cases) {
    CPoint value(c.x, c.y);
    // Starts non-zero to show that Apply writes 0 even for points it does not move.
    std::uint32_t result = 5;
    EXPECT_EQ(shift.Apply(c.x, c.y, value, &result, 0), c.moved) << c.name;
    EXPECT_EQ(result, 0u) << c.name;
    if (c.moved) {
      EXPECT_EQ(value, c.shows) << c.name;
    }
  }
  // A zero shift moves nothing, so Apply returns false inside the bounds too. It also accepts a
  // null result.
  shift.SetShift(0, 0);
  CPoint value(12, 12);
  EXPECT_FALSE(shift.Apply(12, 12, value, nullptr, 0));
}

TEST(WaveTransform, DisplacesRowsAlongASine) {
  // Amplitude 4, wavelength 8: position 102 is row 2, where sin(2 * pi * 2 / 8) = 1, so x goes
  // from 10 to 14.
  MvWaveTransform wave(CRect(0, 100, 50, 200), 4, 8);
  // Rows counted from the top: a quarter wavelength is the crest, three quarters the trough.
  const TransformCase cases[] = {
      {"row 0 is on the axis", 10, 100, false, {}},
      {"crest", 10, 102, true, CPoint(14, 102)},
      {"trough", 10, 106, true, CPoint(6, 106)},
      {"next wavelength", 10, 110, true, CPoint(14, 110)},
      {"outside", 10, 99, false, {}},
  };
  for (const TransformCase& c : cases) {
    CPoint value(c.x, c.y);
    std::uint32_t result = 0;
    EXPECT_EQ(wave.Apply(c.x, c.y, value, &result, 0), c.moved) << c.name;
    if (c.moved) {
      EXPECT_EQ(value, c.shows) << c.name;
    }
  }
  wave.SetPhase(-2);  // the crest moves two rows down
  // 104 is row 4, and 4 - 2 = 2 is the crest row of the table above.
  CPoint value(10, 104);
  EXPECT_TRUE(wave.Apply(10, 104, value, nullptr, 0));
  EXPECT_EQ(value, CPoint(14, 104));
  // A wavelength of 0 gives no wave: no point moves, and nothing may be divided by it.
  MvWaveTransform flat(CRect(0, 0, 10, 10), 4, 0);
  EXPECT_FALSE(flat.Apply(1, 1, value, nullptr, 0));
}

struct EffectCase {
  const char* name;
  int x, y;
  std::uint32_t colour;
  bool changed;
  std::uint32_t lit;
  int level;
};

TEST(SpotlightEffect, FallsOffFromTheCentre) {
  // The level falls with the square of the distance: 5 of 10 away it is 20 + 80 * (1 - 0.25) = 80
  // percent, which turns 0x64 (100) into 0x50 (80).
  MvSpotlightEffect spot(CRect(0, 0, 100, 100), POINT{50, 50}, 10, 20);
  const EffectCase cases[] = {
      {"centre unchanged", 50, 50, 0x804020, false, 0x804020, 100},
      {"beyond the radius: ambient", 90, 90, 0xC8C8C8, true, 0x282828, 20},
      {"half way: 20 + 80 * 3/4", 55, 50, 0x646464, true, 0x505050, 80},
  };
  for (const EffectCase& c : cases) {
    int level = -1;
    std::uint32_t result = 0;
    EXPECT_EQ(spot.Apply(c.x, c.y, level, &result, c.colour), c.changed) << c.name;
    // The colour and level are filled in even when Apply returns false, as at the centre.
    EXPECT_EQ(result, c.lit) << c.name;
    EXPECT_EQ(level, c.level) << c.name;
  }
  // With a peak of 300 percent, 0x10 becomes 0x30, while 0xA0 (160 to 480) and 0xFF run past the
  // top.
  MvSpotlightEffect bright(CRect(0, 0, 10, 10), POINT{0, 0}, 5, 100, 300);
  int level = 0;
  std::uint32_t result = 0;
  EXPECT_TRUE(bright.Apply(0, 0, level, &result, 0x10A0FF));
  EXPECT_EQ(result, 0x30FFFFu) << "channels clamp at 255";
  EXPECT_FALSE(bright.Apply(10, 0, level, &result, 0x123456)) << "outside";
}

TEST(TintEffect, BlendsByPercent) {
  MvTintEffect tint(CRect(0, 0, 10, 10), 0x0000FF, 50);
  int level = 0;
  std::uint32_t result = 0;
  EXPECT_TRUE(tint.Apply(3, 3, level, &result, 0xFF0000));
  // Half of 255 is 127.5, rounded up to 0x80 in red and in blue.
  EXPECT_EQ(result, 0x800080u);
  EXPECT_EQ(level, 100);
  EXPECT_FALSE(tint.Apply(10, 3, level, &result, 0xFF0000));
  // Outside the bounds the colour is passed through unchanged.
  EXPECT_EQ(result, 0xFF0000u);
  MvTintEffect none(CRect(0, 0, 10, 10), 0x0000FF, 0);
  EXPECT_FALSE(none.Apply(3, 3, level, &result, 0x123456));
}

struct RampCase {
  const char* name;
  bool inclusive;
  unsigned long from, to;
  int n;
  std::vector<unsigned long> ramp;
};

TEST(ColorTools, Ramps) {
  // In both forms n counts the two ends, so the exclusive one returns n - 2 colours. With n = 5
  // green rises by 255 / 4 = 63.75 a step: 64, 128, 191, or 0x40, 0x80, 0xBF.
  const RampCase cases[] = {
      {"inclusive ends included", true, 0x000000, 0x0000FF, 3, {0x000000, 0x000080, 0x0000FF}},
      {"inclusive channels apart", true, 0x0A1400, 0x00001E, 3, {0x0A1400, 0x050A0F, 0x00001E}},
      {"inclusive one", true, 0x123456, 0xFFFFFF, 1, {0x123456}},
      {"inclusive none", true, 0x123456, 0xFFFFFF, 0, {}},
      {"exclusive strictly between, from the first", false, 0x000000, 0x00FF00, 5,
       {0x004000, 0x008000, 0x00BF00}},
      {"exclusive of two ends is empty", false, 0x000000, 0xFFFFFF, 2, {}},
      {"top byte dropped", true, 0xFF000000, 0xFF000000, 2, {0, 0}},
  };
  for (const RampCase& c : cases) {
    const auto got = c.inclusive ? MvColorTools::GetColorInterpolationsInclusive(c.from, c.to, c.n)
                                 : MvColorTools::GetColorInterpolationsExclusive(c.from, c.to, c.n);
    EXPECT_EQ(got, c.ramp) << c.name;
  }
  // Over a long ramp, rounding must not build up: the last colour still has to be hit exactly.
  const auto full = MvColorTools::GetColorInterpolationsInclusive(0x102030, 0xF0E0D0, 256);
  ASSERT_EQ(full.size(), 256u);
  EXPECT_EQ(full.front(), 0x102030u);
  EXPECT_EQ(full.back(), 0xF0E0D0u);
}

}  // namespace
