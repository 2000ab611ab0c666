// Drawing an overlay into the back buffer (plainly, through transforms or lighting effects, or a
// part of it) and into the front, the global pixel-operation lists, and the draw pass.
#include <vector>

#include "overlay_passes.h"
#include "overlay_scene_hooks.h"
#include "vantor/kernel.h"
#include "vantor/kernel_state.h"
#include "vantor/overlay.h"
#include "vantor/overlay_scene.h"
#include "vantor/trace.h"

namespace VANTOR {

MvTransformList& GlobalTransforms() {
  static auto* const list = new MvTransformList;
  return *list;
}

MvLightingEffectList& GlobalLightingEffects() {
  static auto* const list = new MvLightingEffectList;
  return *list;
}

}  // namespace VANTOR

namespace {

constexpr unsigned kMostRects = 50;

// Each drawing operation has its own buffer, so that drawing allocates nothing.
RECT gPlainRects[kMostRects];
RECT gTransformRects[kMostRects];
RECT gEffectRects[kMostRects];
RECT gPartRects[kMostRects];
RECT gFrontRects[kMostRects];

RECT Intersection(const RECT& a, const RECT& b) {
  CRect r;
  r.IntersectRect(a, b);
  return r;
}

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// What an overlay draws through, of its own list: the list itself when it holds several, its one
// element, or (when that element is the global list) the global list's one element or the global
// list. Null: nothing to draw through.
template <class Op, class T, class List>
Op* DrawingOp(List& local, List& global) {
  if (local.count == 0) return nullptr;
  if (local.count > 1) return &local;
  PIXEL_OP<T>* only = local.ops[0];
  if (only != static_cast<PIXEL_OP<T>*>(&global)) return dynamic_cast<Op*>(only);
  if (global.count == 0) return nullptr;
  if (global.count == 1) return dynamic_cast<Op*>(global.ops[0]);
  return &global;
}

}  // namespace

bool MvOverlay::MayDraw() const { return drawEnabled || (VANTOR::DebugMode() & 1u) != 0; }

bool MvOverlay::GetVisibleRects(RECT* out, unsigned int max, unsigned int* count) const {
  *count = 0;
  const RECT screen{0, 0, VANTOR::ScrXRes(), VANTOR::ScrYRes()};
  const RECT bounds = clipToPlayfield ? RECT(VANTOR::PlayfieldRect()) : screen;
  const RECT s = Intersection(ScreenRect(), bounds);
  if (Empty(s)) return false;
  if (clipRegion.IsEmpty()) {
    out[0] = s;
    *count = 1;
    return true;
  }
  for (POSITION pos = clipRegion.GetHeadPosition(); pos;) {
    const RECT piece = Intersection(s, clipRegion.GetNext(pos));
    if (Empty(piece)) continue;
    if (*count == max) return false;  // more pieces than can be drawn: none is
    out[(*count)++] = piece;
  }
  return true;
}

RECT MvOverlay::SourceOf(const RECT& r) const {
  const int x = ScreenX();
  const int y = ScreenY();
  return RECT{subImage.left + r.left - x, subImage.top + r.top - y, subImage.left + r.right - x,
              subImage.top + r.bottom - y};
}

void MvOverlay::DrawToBack() {
  if (!MayDraw()) return;
  // Transforms first: an overlay with transforms is drawn through them only.
  if (MvTransform* t = DrawingOp<MvTransform, CPoint>(localTransforms, VANTOR::GlobalTransforms())) {
    DrawToBack(t);
    return;
  }
  if (MvLightingEffect* e = DrawingOp<MvLightingEffect, int>(localEffects, VANTOR::GlobalLightingEffects())) {
    DrawToBack(e);
    return;
  }
  unsigned count = 0;
  if (!GetVisibleRects(gPlainRects, kMostRects, &count)) return;
  MvSurface& back = VANTOR::BackBuffer();
  for (unsigned i = 0; i < count; ++i) {
    const RECT source = SourceOf(gPlainRects[i]);
    back.BltFast(*this, gPlainRects[i].left, gPlainRects[i].top, &source);
    if (highlighted) {
      const RECT frame = Intersection(ScreenRect(), VANTOR::PlayfieldRect());
      if (!Empty(frame)) back.DrawFrame(frame, highlightColour);
    }
  }
}

void MvOverlay::DrawHighlightFrame() const {
  if (highlighted) VANTOR::DrawRectToBack(ScreenRect(), highlightColour, 0, false);
}

void MvOverlay::DrawToBack(MvTransform* transform) {
  if (!MayDraw()) return;
  unsigned count = 0;
  if (!GetVisibleRects(gTransformRects, kMostRects, &count)) return;
  MvSurface& back = VANTOR::BackBuffer();
  for (unsigned i = 0; i < count; ++i) {
    const RECT source = SourceOf(gTransformRects[i]);
    back.BltTransform(*this, &gTransformRects[i], &source, transform);
  }
  DrawHighlightFrame();
}

void MvOverlay::DrawToBack(MvLightingEffect* effect) {
  if (!MayDraw()) return;
  unsigned count = 0;
  if (!GetVisibleRects(gEffectRects, kMostRects, &count)) return;
  MvSurface& back = VANTOR::BackBuffer();
  for (unsigned i = 0; i < count; ++i) {
    const RECT source = SourceOf(gEffectRects[i]);
    back.BltEffect(*this, &gEffectRects[i], &source, effect);
  }
  DrawHighlightFrame();
}

// The part's edges narrow the source rectangle (compared unsigned); the part drawn starts at the
// screen rectangle's corner.
void MvOverlay::DrawToBack(unsigned int left, unsigned int top, unsigned int right, unsigned int bottom) {
  if (!MayDraw()) return;
  unsigned count = 0;
  if (!GetVisibleRects(gPartRects, kMostRects, &count)) return;
  MvSurface& back = VANTOR::BackBuffer();
  for (unsigned i = 0; i < count; ++i) {
    RECT source = SourceOf(gPartRects[i]);
    if (left > static_cast<unsigned>(source.left)) source.left = static_cast<LONG>(left);
    if (top > static_cast<unsigned>(source.top)) source.top = static_cast<LONG>(top);
    if (right < static_cast<unsigned>(source.right)) source.right = static_cast<LONG>(right);
    if (bottom < static_cast<unsigned>(source.bottom)) source.bottom = static_cast<LONG>(bottom);
    back.BltFast(*this, gPartRects[i].left, gPartRects[i].top, &source);
  }
  DrawHighlightFrame();
}

void MvOverlay::DrawToFront() {
  if (!MayDraw()) return;
  unsigned count = 0;
  if (!GetVisibleRects(gFrontRects, kMostRects, &count)) return;
  MvSurface& front = VANTOR::Kernel().primarySurface;
  for (unsigned i = 0; i < count; ++i) {
    const RECT source = SourceOf(gFrontRects[i]);
    front.BltFast(*this, gFrontRects[i].left, gFrontRects[i].top, &source);
  }
}

// --- Pixel-operation lists

void MvOverlay::UseGlobalTransforms(bool on) {
  if (on) {
    MarkAttached();
    localTransforms.AddFront(&VANTOR::GlobalTransforms());
  } else {
    localTransforms.Remove(&VANTOR::GlobalTransforms());
  }
}

void MvOverlay::UseGlobalLightingEffects(bool on) {
  if (on) {
    MarkAttached();
    localEffects.AddFront(&VANTOR::GlobalLightingEffects());
  } else {
    localEffects.Remove(&VANTOR::GlobalLightingEffects());
  }
}

void MvOverlay::AddGlobalTransform(MvTransform* transform) {
  MvTransformList& list = VANTOR::GlobalTransforms();
  if (!list.Contains(transform)) list.AddBack(transform);
}

void MvOverlay::RemoveGlobalTransform(MvTransform* transform) {
  MvTransformList& list = VANTOR::GlobalTransforms();
  if (list.Contains(transform)) list.Remove(transform);
}

void MvOverlay::AddGlobalLightingEffect(MvLightingEffect* effect) {
  MvLightingEffectList& list = VANTOR::GlobalLightingEffects();
  if (!list.Contains(effect)) list.AddBack(effect);
}

void MvOverlay::RemoveGlobalLightingEffect(MvLightingEffect* effect) {
  MvLightingEffectList& list = VANTOR::GlobalLightingEffects();
  if (list.Contains(effect)) list.Remove(effect);
}

void MvOverlay::AddLocalTransform(MvTransform* transform) {
  MarkAttached();
  localTransforms.AddBack(transform);
}
void MvOverlay::RemoveLocalTransform(MvTransform* transform) { localTransforms.Remove(transform); }
void MvOverlay::ReplaceLocalTransform(MvTransform* old, MvTransform* transform) {
  localTransforms.Replace(old, transform);  // only ever in place of an element
}
void MvOverlay::AddLocalLightingEffect(MvLightingEffect* effect) {
  MarkAttached();
  localEffects.AddBack(effect);
}
void MvOverlay::RemoveLocalLightingEffect(MvLightingEffect* effect) { localEffects.Remove(effect); }

// --- The draw pass

namespace VANTOR {

// Overlays behind the first sprite are drawn only when they changed; every visible overlay after
// a sprite is drawn every frame, since the sprite's background restore may have covered it.
// An overlay drawn may change the list (a game's DrawToBack that ends an overlay): the walk goes
// by index and looks at the list again after each call out.
void DrawOverlays(bool force) {
  bool drewSprite = force;
  const std::vector<MvOverlay*>& order = Overlays().InOrder();
  for (std::size_t i = 0;; ++i) {
    // A run of plain overlays to pass over calls nothing, so the list cannot change during it.
    const std::size_t n = order.size();
    MvOverlay* const* const at = order.data();
    while (i < n && OverlayPasses::PlainSkipped(*at[i], drewSprite)) ++i;
    if (i >= n) return;
    MvOverlay* o = at[i];
    if (!OverlayPasses::PlainClass(*o)) {
      if (!o->IsInitialized()) continue;
      if (o->IsSprite()) {
        SpriteHooks* sprites = SpriteHooksSet();
        const bool drawn = sprites ? sprites->DrawSprite(*o) : (o->IsVisible() && (o->DrawToBack(), true));
        drewSprite = drewSprite || drawn;
        continue;
      }
      if (!o->IsVisible()) continue;
      if (!drewSprite && !o->NeedsRedraw()) continue;
    }
    o->DrawToBack();
    OverlayPasses::Drawn(*o);
  }
}

}  // namespace VANTOR
