/*
 * Per-pixel operations over an area, asked about one pixel at a time through Apply. The shift and
 * the wave answer with another point and set the colour result to 0, while the spotlight and the
 * tint answer with a recoloured pixel. Apply returns false outside the area and where the settings
 * have no effect on the pixel.
 */
#include "vantor/effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

std::uint32_t ScaleChannel(std::uint32_t colour, int shift, int percent) {
  const int c = static_cast<int>((colour >> shift) & 0xFFu) * percent / 100;
  // A percent over 100 can overshoot the byte (200 at 150 gives 300), so it is capped at 255.
  // Negative values are not caught here and would spill into other channels; the caller must pass
  // percent >= 0.
  return static_cast<std::uint32_t>(std::min(c, 255)) << shift;
}

std::uint32_t BlendChannel(std::uint32_t colour, std::uint32_t tint, int shift, int percent) {
  const int a = static_cast<int>((colour >> shift) & 0xFFu);
  const int b = static_cast<int>((tint >> shift) & 0xFFu);
  // The weights add up to 100, so with percent in 0..100 the result stays within a byte; the 50
  // rounds to nearest.
  return static_cast<std::uint32_t>((a * (100 - percent) + b * percent + 50) / 100) << shift;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

MvShiftTransform::MvShiftTransform(const RECT& area, int dx, int dy)
    : PIXEL_OP<CPoint>(area), dx_(dx), dy_(dy) {}

void MvShiftTransform::SetShift(int dx, int dy) {
  dx_ = dx;
  dy_ = dy;
}

bool MvShiftTransform::Apply(int x, int y, CPoint& value, std::uint32_t* result, std::uint32_t) {
  if (result) *result = 0;
  if ((dx_ == 0 && dy_ == 0) || !Bounds().PtInRect(POINT{x, y})) return false;
  // Subtracting moves the picture by (dx, dy): with dx_ 5, pixel 12 takes point 7, which may lie
  // outside the area.
  value = CPoint(x - dx_, y - dy_);
  return true;
}

// ---------------------------------------------------------------------------------------------

MvWaveTransform::MvWaveTransform(const RECT& area, int amplitude, int wavelength, int phase)
    : PIXEL_OP<CPoint>(area), amplitude_(amplitude), wavelength_(wavelength), phase_(phase) {
  BuildTable();
}

void MvWaveTransform::SetPhase(int phase) {
  phase_ = phase;
  BuildTable();
}

// One sine per wavelength, so that Apply is a table look-up.
void MvWaveTransform::BuildTable() {
  offsets_.clear();
  // The empty table tells Apply there is no wave, which also keeps its modulo from a wavelength of
  // 0.
  if (wavelength_ < 1 || amplitude_ == 0) return;
  offsets_.resize(static_cast<std::size_t>(wavelength_));
  for (int i = 0; i < wavelength_; ++i) {
    const double angle = 2.0 * std::numbers::pi * static_cast<double>(i) / wavelength_;
    offsets_[static_cast<std::size_t>(i)] = static_cast<int>(std::lround(amplitude_ * std::sin(angle)));
  }
}

bool MvWaveTransform::Apply(int x, int y, CPoint& value, std::uint32_t* result, std::uint32_t) {
  if (result) *result = 0;
  if (offsets_.empty() || !Bounds().PtInRect(POINT{x, y})) return false;
  const long long row = static_cast<long long>(y) - top + phase_;
  long long at = row % wavelength_;
  // The remainder keeps the sign of row: -3 with wavelength 8 stays -3 and must become index 5.
  if (at < 0) at += wavelength_;
  const int offset = offsets_[static_cast<std::size_t>(at)];
  if (offset == 0) return false;
  value = CPoint(x + offset, y);
  return true;
}

// ---------------------------------------------------------------------------------------------

MvSpotlightEffect::MvSpotlightEffect(const RECT& area, POINT centre, int radius, int ambient, int peak)
    : PIXEL_OP<int>(area), centre_(centre), radius_(radius), ambient_(ambient), peak_(peak) {}

bool MvSpotlightEffect::Apply(int x, int y, int& value, std::uint32_t* result, std::uint32_t colour) {
  if (!Bounds().PtInRect(POINT{x, y})) {
    if (result) *result = colour;
    return false;
  }
  const long long dx = x - centre_.x;
  const long long dy = y - centre_.y;
  const long long d2 = dx * dx + dy * dy;
  const long long r2 = static_cast<long long>(radius_) * radius_;
  int level = ambient_;
  // The level falls with the squared distance, from peak at the centre to ambient at the rim:
  // ambient 20, peak 120, radius 10 and distance 5 give 20 + 100 * 75 / 100 = 95. A radius of 0
  // never gets here, so r2 is not 0.
  if (d2 < r2) level = ambient_ + static_cast<int>((peak_ - ambient_) * (r2 - d2) / r2);
  level = std::max(level, 0);
  value = level;
  if (result) *result = ScaleChannel(colour, 0, level) | ScaleChannel(colour, 8, level) | ScaleChannel(colour, 16, level);
  return level != 100;
}

// ---------------------------------------------------------------------------------------------

MvTintEffect::MvTintEffect(const RECT& area, unsigned long tint, int percent)
    : PIXEL_OP<int>(area),
      tint_(static_cast<std::uint32_t>(tint & 0xFFFFFFu)),
      percent_(std::clamp(percent, 0, 100)) {}

bool MvTintEffect::Apply(int x, int y, int& value, std::uint32_t* result, std::uint32_t colour) {
  value = 100;
  // An untinted pixel keeps its top byte; a tinted one gets 0 there, as only three channels are
  // blended.
  if (percent_ == 0 || !Bounds().PtInRect(POINT{x, y})) {
    if (result) *result = colour;
    return false;
  }
  if (result) {
    *result = BlendChannel(colour, tint_, 0, percent_) | BlendChannel(colour, tint_, 8, percent_) |
              BlendChannel(colour, tint_, 16, percent_);
  }
  return true;
}
