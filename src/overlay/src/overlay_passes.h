// What the draw and scroll passes do to an overlay's own fields (overlay_draw.cpp,
// overlay_scroll.cpp).
#pragma once

#include <cstdint>

#include "vantor/overlay.h"

// Positions are worked out in 64 bits and held at the int range: a world scrolled to the ends of
// 32 bits moves nothing past them.
inline int ClampToInt(long long value) {
  return value > INT32_MAX ? INT32_MAX : (value < INT32_MIN ? INT32_MIN : static_cast<int>(value));
}

struct OverlayPasses {
  // Drawn in a pass: one redraw fewer is owed, also below 0 (then it is drawn every pass until the
  // next ForceRedraw).
  static void Drawn(MvOverlay& o) { --o.redrawCount; }
  // The scroll pass moves the overlay's attachments with the world.
  static void Translate(MvOverlay& o, float dx, float dy) { o.OnTranslate(dx, dy); }
  // An empty list's own translate-once state plays no part: only lists with elements are switched.
  static void SetTranslateOnce(MvOverlay& o, bool on) {
    if (o.localTransforms.count != 0) o.localTransforms.SetTranslateOnce(on);
    if (o.localEffects.count != 0) o.localEffects.SetTranslateOnce(on);
  }
};
