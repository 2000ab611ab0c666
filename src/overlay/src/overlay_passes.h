// What the draw and scroll passes do to an overlay's own fields (overlay_draw.cpp,
// overlay_scroll.cpp).
#pragma once

#include <cstdint>
#include <typeinfo>
#include <vector>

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

// How the world wraps while it scrolls: the wrap width (-1: it does not) and whether deeper layers
// wrap sooner; read once per scroll pass.
struct WorldWrap {
  int width;
  bool scaled;
};

// The registered overlays that may have a transform, effect or clip rectangle (every one of a
// class of a game's own): the scroll pass switches translate-once on and off for these only.
std::vector<MvOverlay*>& AttachedOverlays();

struct OverlayPasses {
  // An overlay of this class itself keeps the class's checks and OnTranslate, so the passes may
  // work on its fields instead of making the virtual calls; a game's own classes always go
  // through their overrides. The class's one type_info object lives in this library beside its
  // virtual table; an object that compared unequal for any other reason would only take the long
  // way. Asked once, at registration.
  static bool IsPlain(const MvOverlay& o) { return &typeid(o) == &typeid(MvOverlay); }
  // Called once the overlay joined the overlay list.
  static void Registered(MvOverlay& o) {
    o.plainClass = IsPlain(o);
    if (MayHaveAttachments(o)) AttachedOverlays().push_back(&o);
  }
  static bool PlainClass(const MvOverlay& o) { return o.plainClass; }

  // The draw pass passes over a plain overlay that is uninitialised, hidden, or (before any
  // sprite) unchanged: what IsInitialized, IsVisible and NeedsRedraw of the class answer; a plain
  // overlay is never a sprite. Written without branches: the pass asks it of every overlay.
  static bool PlainSkipped(const MvOverlay& o, bool drewSprite) {
    return o.plainClass & !(o.initialized & o.visible & (drewSprite | (o.redrawCount != 0)));
  }
  // Drawn in a pass: one redraw fewer is owed, also below 0 (then it is drawn every pass until the
  // next ForceRedraw).
  static void Drawn(MvOverlay& o) { --o.redrawCount; }

  // The scroll pass moves the overlay's attachments with the world: through OnTranslate, or for
  // a plain overlay that scrolls, by what the class's OnTranslate does with the layer's step
  // rounded to whole pixels.
  static void Translate(MvOverlay& o, float dx, float dy) { o.OnTranslate(dx, dy); }
  static bool Scrolls(const MvOverlay& o) { return o.scrollingEnabled; }
  static void FollowWorld(MvOverlay& o, int dx, int dy, const WorldWrap& wrap) {
    if (dx == 0 && dy == 0) return;
    if (MayHaveAttachments(o)) MoveAttachments(o, dx, dy);
    if (wrap.width != -1) Wrap(o, wrap);
  }
  // A plain overlay that was never given a transform, effect or clip rectangle has none.
  static bool MayHaveAttachments(const MvOverlay& o) { return !o.plainClass || o.mayHaveAttachments; }
  // Moves the transforms, effects and clip region (overlay_scroll.cpp).
  static void MoveAttachments(MvOverlay& o, int dx, int dy);
  // Moves the overlay by the repeat's width once it has left the repeat (overlay_scroll.cpp).
  static void Wrap(MvOverlay& o, const WorldWrap& wrap);
  // For the overlays that may have attachments. An empty list's own translate-once state plays no
  // part: only lists with elements are switched.
  static void SetTranslateOnce(MvOverlay& o, bool on) {
    if (o.localTransforms.count != 0) o.localTransforms.SetTranslateOnce(on);
    if (o.localEffects.count != 0) o.localEffects.SetTranslateOnce(on);
  }
};
