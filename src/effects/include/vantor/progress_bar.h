// MvProgressBar: a percentage shown as a row of equal segments on a transparent overlay, filled
// from the left. Filled segments are drawn in one colour; the other colour, used for the empty
// segments, is the transparent colour, so empty segments and the gaps between segments show the
// scene behind. The bar is drawn again only when its percentage changes (and after a rebuild).
//
// The canvas comes from MvTransparentOverlay::Init(width, height); SetParams comes before the bar
// is first drawn.
#pragma once

#include "vantor/transparent_overlay.h"

class MvProgressBar : public MvTransparentOverlay {
 public:
  MvProgressBar();
  ~MvProgressBar() override;

  // The number of segments (at least 1: 0 is refused, nothing changes) and the two colours; the
  // empty colour becomes the transparent colour. Shown from the next percentage on.
  void SetParams(unsigned segments, unsigned long filledColour, unsigned long emptyColour);
  // The percentage shown, cut to 100; the bar is drawn again, also for the same value.
  void SetPercentage(unsigned percent);
  unsigned Percentage() const { return percentage; }
  // The segments drawn again when the percentage changed; then the background and the canvas.
  void DrawToBack() override;
  using MvTransparentOverlay::DrawToBack;

 protected:
  bool Animating() override { return !upToDate; }
  void Repaint() override { Redraw(); }
  // Each segment is its width less a gap of 3 pixels, or of what leaves it 1 pixel where it is
  // narrower than 4; more segments than pixels are drawn as many as there are pixels.
  void Redraw();

  bool upToDate = false;
  unsigned percentage = 0;
  unsigned segments = 1;
  unsigned long filledColour = 0xFFFFFF;
  unsigned long emptyColour = 0x00FF00;

 private:
  // The filled segments the canvas shows, while the canvas keeps them (its epoch) in the layout
  // they were drawn in; -1: not known, the whole bar is drawn.
  int shownFilled_ = -1;
  unsigned shownEpoch_ = 0;
  unsigned shownSegments_ = 0;
};
