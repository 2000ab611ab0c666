// The overlays' kernel-wide state and passes, for the rooms above (sprites) and the tests: the
// overlay list, the layer tables, the draw and scroll passes and the global pixel-operation lists.
#pragma once

#include "vantor/overlay.h"
#include "vantor/sorted_plist.h"

namespace VANTOR {

// The layer tables hold z positions 0..480; the deeper positions the 800 x 600 modes allow
// (481..600) share layer 480's entry: like the farthest layer they do not scroll at all.
inline constexpr int kLayers = 481;
inline constexpr int LayerOf(int z) { return z < 0 ? 0 : (z >= kLayers ? kLayers - 1 : z); }

struct LayerTables {
  bool initialized = false;  // the first overlay made sets the factors
  float factor[kLayers] = {};
  float scrollX[kLayers] = {};
  float scrollY[kLayers] = {};
  int offsetX[kLayers] = {};
  int offsetY[kLayers] = {};
};
LayerTables& Layers();

// Every registered overlay, back to front: z position, then group, both descending; equal keys in
// the order of registration.
using OverlayList = N_SORTED_PLIST<MvOverlay, int, 2>;
OverlayList& Overlays();

// The draw pass: every initialised, visible overlay that needs it (every one after a sprite, or
// all with force) is drawn, its redraw counter lowered (below 0 too).
void DrawOverlays(bool force);
// The scroll pass: the layer tables advance by the amounts times each layer's factor and every
// overlay follows (transforms, effects, clip region, wrapping) and is marked for redraw.
void ScrollOverlays(int dx, int dy);

// The kernel-wide pixel-operation lists an overlay may use (UseGlobalTransforms).
MvTransformList& GlobalTransforms();
MvLightingEffectList& GlobalLightingEffects();

// The sprites' part of the frame, which the sprite room above implements and sets when its first
// sprite is made. Without it, a sprite is drawn as an overlay when it is visible, and the frame
// has no sprite work after the flip.
class SpriteHooks {
 public:
  virtual ~SpriteHooks() = default;
  // The draw pass's step for an initialised sprite; true when it handled it (every visible
  // overlay after it is then drawn too).
  virtual bool DrawSprite(MvOverlay& sprite) = 0;
  // The frame of the blank-playing-area mode: every shown sprite draws itself, nothing else.
  virtual void DrawSprites() = 0;
  // After the flip: the restore pass and collision detection.
  virtual void AfterFlip() = 0;
  // Sprites forget their saved backgrounds.
  virtual void NewSpriteBackground() = 0;
  // No frame follows: the sprites DeleteMe left to the restore pass end now.
  virtual void EndPendingSprites() = 0;
};
void SetSpriteHooks(SpriteHooks* hooks);

}  // namespace VANTOR
