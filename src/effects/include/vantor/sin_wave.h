// MvSinWave: a moving sine curve, two periods across a transparent overlay, drawn as a thick line
// whose colour runs from the centre colour on the curve to the edge colour on both sides,
// optionally jittered up and down by random noise. Each redraw shifts the curve by the speed, at a
// set number of frames per second.
//
// While the phase is 0 (the speed is 0, say) every draw redraws, with new noise; once the phase
// has moved, redraws follow the frame rate. The draw pass draws the wave whenever such a redraw
// would change its picture (see MvTransparentOverlay).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "vantor/backend.h"
#include "vantor/tick_timer.h"
#include "vantor/transparent_overlay.h"

class MvSinWave : public MvTransparentOverlay {
 public:
  // Pixels drawn on each side of the curve at most.
  static constexpr unsigned kMostThickness = 9;

  MvSinWave();
  ~MvSinWave() override;

  // A canvas of width x height (replacing an earlier one) in these colours, the speed 0 and the
  // phase 0. A size below 1 is refused: nothing changes.
  void Init(unsigned width, unsigned height, unsigned long centreColour, unsigned long edgeColour);
  // The colours, each kept off the transparent colour; the ramp between them follows the
  // thickness. Also before Init.
  void SetColor(unsigned long centreColour, unsigned long edgeColour);
  // Pixels on each side of the curve (2 until set); above kMostThickness is refused.
  void SetOneSideThickness(unsigned thickness);
  // What the phase moves by in each redraw (1/(2 pi) radian per unit).
  void SetSpeed(unsigned long speed) { this->speed = speed; }
  // Pixels kept free above and below the curve, together.
  void SetVerticalMargin(unsigned margin) { verticalMargin = margin; }
  // The most pixels the curve moves up or down at random, per column and redraw.
  void SetNoise(unsigned noise) { this->noise = noise; }
  // Redraws per second (25 until set); 0 stops them once the phase has moved.
  void SetFramesPerSecond(unsigned long fps);
  // A redraw when one is due, then the background and the canvas.
  void DrawToBack() override;
  using MvTransparentOverlay::DrawToBack;

 protected:
  bool Animating() override;
  void Repaint() override;
  void Redraw();

  unsigned long centreColour = 0xFFFFFF;
  unsigned long edgeColour = 0;
  std::uint32_t frameInterval = 40;
  unsigned oneSideThickness = 2;
  std::uint32_t phase = 0;
  unsigned long speed = 1;
  unsigned verticalMargin = 0;
  unsigned noise = 0;
  std::array<MvColorPoint, kMostThickness + 1> colourTable{};  // entry k: k + 1 away from the curve
  std::vector<MvColorPoint> points;  // 2 x kMostThickness + 1 a column; the first pointCount drawn
  TickTimer frameTimer;
  unsigned pointCount = 0;

 private:
  void FillColourTable();
};
