// MvLissajous: a Lissajous figure, the point (cos(a t + phase x), sin(b t + phase y)) plotted in
// single pixels of one colour across a transparent overlay. The two phases drift by set amounts at
// each redraw, so the figure turns and changes shape at a set number of frames per second. The
// figure spans the canvas less twice the thickness each way, from its top-left corner.
//
// While both phases are 0 every draw redraws; once one has moved, redraws follow the frame rate.
// The draw pass draws the figure whenever such a redraw would change it (see MvTransparentOverlay).
#pragma once

#include <cstdint>
#include <vector>

#include "vantor/tick_timer.h"
#include "vantor/transparent_overlay.h"

class MvLissajous : public MvTransparentOverlay {
 public:
  MvLissajous();
  ~MvLissajous() override;

  // A canvas of width x height (replacing an earlier one) and the figure's colour. A size below 1
  // is refused: nothing changes.
  void Init(unsigned width, unsigned height, unsigned long colour);
  // Tenths of a radian the phases move by in each redraw.
  void SetPhaseDrift(unsigned driftX, unsigned driftY) {
    this->driftX = driftX;
    this->driftY = driftY;
  }
  // The frequencies a and b (1 until set). A multiplier of 0 holds that coordinate still, at the
  // place its phase gives.
  void SetPhaseMultiplier(unsigned multiplierX, unsigned multiplierY) {
    this->multiplierX = multiplierX;
    this->multiplierY = multiplierY;
  }
  // The figure keeps twice this from the right and bottom edges (2 until set).
  void SetOneSideThickness(unsigned thickness) { oneSideThickness = thickness; }
  // Redraws per second; none until set, and 0 stops them again once a phase has moved.
  void SetFramesPerSecond(unsigned long fps);
  // A redraw when one is due, then the background and the canvas.
  void DrawToBack() override;
  using MvTransparentOverlay::DrawToBack;

 protected:
  bool Animating() override;
  void Repaint() override { Redraw(); }
  // The figure at the current phases; answers the points plotted (0 when the canvas has no pixels).
  unsigned Redraw();

  unsigned long colour = 0xFFFFFF;
  unsigned oneSideThickness = 2;
  std::uint32_t phaseX = 0;  // tenths of a radian
  std::uint32_t phaseY = 0;
  unsigned driftX = 0;
  unsigned driftY = 0;
  unsigned multiplierX = 1;
  unsigned multiplierY = 1;
  TickTimer frameTimer;
  std::uint32_t frameInterval = TickTimer::kNever;

 private:
  std::vector<MvColorPoint> points_;  // one redraw's, kept to allocate once
};
