// What the draw and scroll passes do to an overlay's own fields (overlay_draw.cpp,
// overlay_scroll.cpp).
#pragma once

#include <cstdint>

#include "vantor/kernel.h"
#include "vantor/overlay.h"

// Positions are worked out in 64 bits and held at the int range: a world scrolled to the ends of
// 32 bits moves nothing past them.
inline int ClampToInt(long long value) {
  return value > INT32_MAX ? INT32_MAX : (value < INT32_MIN ? INT32_MIN : static_cast<int>(value));
}

// Which way a world repeating every wrap pixels moves an overlay at screen x: back (-1) once the
// overlay passes the repeat's right end, on (+1) while it is left of the screen so far that the
// screen's right part would be empty, else not at all (0).
inline int WrapDirection(long long x, int width, int wrap) {
  if (x > 0 && x + width > wrap) return -1;
  if (x < 0 && x + wrap < VANTOR::ScrXRes()) return 1;
  return 0;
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
