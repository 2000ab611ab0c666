// What the draw and scroll passes do to an overlay's own fields (overlay_draw.cpp,
// overlay_scroll.cpp).
#pragma once

#include "vantor/overlay.h"

struct OverlayPasses {
  // Drawn in a pass: one redraw fewer is owed, also below 0 (then it is drawn every pass until the
  // next ForceRedraw).
  static void Drawn(MvOverlay& o) { --o.redrawCount; }
  // The scroll pass moves the overlay's attachments with the world.
  static void Translate(MvOverlay& o, float dx, float dy) { o.OnTranslate(dx, dy); }
  static void SetTranslateOnce(MvOverlay& o, bool on) {
    o.localTransforms.SetTranslateOnce(on);
    o.localEffects.SetTranslateOnce(on);
  }
};
