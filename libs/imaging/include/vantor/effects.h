// Concrete transforms and lighting effects. Each acts only inside its bounds (a list asks its
// elements in turn and the first that answers true wins) and does no allocation per pixel.
//
// PIXEL_OP is a virtual base, so a class deriving from MvTransform or MvLightingEffect initialises
// it itself: `: PIXEL_OP<CPoint>(area)`.
#pragma once

#include <cstdint>
#include <vector>

#include "vantor/pixel_op.h"

// Shows inside its bounds the picture moved by (dx, dy): the pixel at (x, y) shows what the blit
// would put at (x - dx, y - dy).
class MvShiftTransform : public MvTransform {
 public:
  MvShiftTransform(const RECT& area, int dx, int dy);
  // The shift from the next draw on; the overlays it is attached to are not marked for redraw.
  void SetShift(int dx, int dy);
  bool Apply(int x, int y, CPoint& value, std::uint32_t* result, std::uint32_t colour) override;

 private:
  int dx_;
  int dy_;
};

// Rows move sideways along a sine: row y is displaced by
//   amplitude * sin(2 pi (y - top + phase) / wavelength)
// pixels, rounded. A wavelength below 1 or an amplitude of 0 moves nothing.
class MvWaveTransform : public MvTransform {
 public:
  MvWaveTransform(const RECT& area, int amplitude, int wavelength, int phase = 0);
  // The phase in pixels from the next draw on; nothing is marked for redraw.
  void SetPhase(int phase);
  int Phase() const { return phase_; }
  bool Apply(int x, int y, CPoint& value, std::uint32_t* result, std::uint32_t colour) override;

 private:
  void BuildTable();

  int amplitude_;
  int wavelength_;
  int phase_;
  std::vector<int> offsets_;  // one displacement per row of a wavelength
};

// A round light: the level is `peak` percent at the centre and falls with the square of the
// distance to `ambient` percent at `radius` and beyond. Channels are clamped to 255.
class MvSpotlightEffect : public MvLightingEffect {
 public:
  MvSpotlightEffect(const RECT& area, POINT centre, int radius, int ambient = 0, int peak = 100);
  // The light's centre from the next draw on; nothing is marked for redraw.
  void SetCentre(POINT centre) { centre_ = centre; }
  bool Apply(int x, int y, int& value, std::uint32_t* result, std::uint32_t colour) override;

 private:
  POINT centre_;
  int radius_;
  int ambient_;
  int peak_;
};

// Blends `tint` (0x00BBGGRR) into every pixel by `percent` (0 = none, 100 = the tint alone); the
// light level stays 100.
class MvTintEffect : public MvLightingEffect {
 public:
  MvTintEffect(const RECT& area, unsigned long tint, int percent);
  bool Apply(int x, int y, int& value, std::uint32_t* result, std::uint32_t colour) override;

 private:
  std::uint32_t tint_;
  int percent_;
};
