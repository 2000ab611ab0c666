// The scroll pass: the layer tables follow the world by each layer's share, and every overlay's
// transforms, effects and clip region move with it; overlays wrap with a repeating world.
#include <climits>
#include <cmath>
#include <cstdint>

#include "overlay_passes.h"
#include "vantor/kernel.h"
#include "vantor/kernel_internal.h"
#include "vantor/kernel_state.h"
#include "vantor/overlay_scene.h"

namespace {

// The overlays' own switch, reset with the kernel's state.
struct WrapSettings {
  bool scaleWrapping = true;
};

// Rounded to the nearest int, halves away from zero (as round() does), held at the int range (a
// world scrolled that far has no use for more); NaN gives the least int. Adding the float just
// below one half, with the value's sign, and truncating rounds every float as round() does (checked
// over all 2^32 of them); written as selects, so that the layer loop runs several layers at a time.
inline int Rounded(float value) {
  constexpr float kTop = 2147483648.0f;  // 2^31, the first float above the int range
  float v = value + std::copysign(0.49999997f, value);
  const bool above = v >= kTop;
  v = v >= -kTop ? v : -kTop;
  v = v < kTop ? v : 0.0f;
  const int i = static_cast<int>(v);
  return above ? INT32_MAX : i;
}

// The layer tables advance by a scroll of (dx, dy); step gets each layer's own step in whole
// pixels. Built twice, the wider form for the processors that have it.
__attribute__((target_clones("avx2", "default"))) void AdvanceLayers(VANTOR::LayerTables& layers, float dx,
                                                                     float dy, int* stepX, int* stepY) {
  for (int z = 0; z < VANTOR::kLayers; ++z) {
    const float sx = dx * layers.factor[z];
    const float sy = dy * layers.factor[z];
    layers.scrollX[z] += sx;
    layers.scrollY[z] += sy;
    layers.offsetX[z] = Rounded(layers.scrollX[z]);
    layers.offsetY[z] = Rounded(layers.scrollY[z]);
    stepX[z] = Rounded(sx);
    stepY[z] = Rounded(sy);
  }
}

WorldWrap CurrentWrap() { return WorldWrap{VANTOR::WrapWidth(), VANTOR::RoomState<WrapSettings>().scaleWrapping}; }

}  // namespace

void MvOverlay::UseScalingWhenWrapping(bool on) { VANTOR::RoomState<WrapSettings>().scaleWrapping = on; }

void MvOverlay::OnTranslate(float dx, float dy) {
  if (!scrollingEnabled) return;
  OverlayPasses::FollowWorld(*this, Rounded(dx), Rounded(dy), CurrentWrap());
}

void OverlayPasses::MoveAttachments(MvOverlay& o, int dx, int dy) {
  // An empty list or region has nothing to move (and a list marks itself changed on any add).
  if (o.localTransforms.count != 0) o.localTransforms.Translate(dx, dy, false);
  if (o.localEffects.count != 0) o.localEffects.Translate(dx, dy, false);
  if (!o.clipRegion.IsEmpty()) o.clipRegion.Move(dx, dy);
}

void OverlayPasses::Wrap(MvOverlay& o, const WorldWrap& wrap) {
  // A deeper layer moves less, so with scaling its world repeats sooner.
  const int w = wrap.scaled ? Rounded(wrap.width * VANTOR::Layers().factor[VANTOR::LayerOf(o.zPos)]) : wrap.width;
  if (const int direction = WrapDirection(o.ScreenX(), o.width, w); direction != 0) {
    o.worldX = ClampToInt(static_cast<long long>(o.worldX) + static_cast<long long>(direction) * w);
  }
}

namespace VANTOR {

// Each layer's offset is rounded from its accumulated sum, not from the step, so slow layers move
// a pixel now and then rather than never. The step itself is rounded once per layer for the
// overlays of the plain class; a game's own class hears the float step in OnTranslate.
void ScrollOverlays(int dx, int dy) {
  if (dx == 0 && dy == 0) return;
  const auto fx = static_cast<float>(dx);
  const auto fy = static_cast<float>(dy);
  LayerTables& layers = Layers();
  static int stepX[kLayers];
  static int stepY[kLayers];
  AdvanceLayers(layers, fx, fy, stepX, stepY);
  const WorldWrap wrap = CurrentWrap();
  const std::vector<MvOverlay*>& order = Overlays().InOrder();
  // A pixel operation several overlays share (a global transform) moves once in this pass; only
  // overlays that may have attachments have any.
  const std::vector<MvOverlay*>& attached = AttachedOverlays();
  for (std::size_t i = 0; i < attached.size(); ++i) OverlayPasses::SetTranslateOnce(*attached[i], true);
  // A plain overlay with nothing to move calls nothing, so a run of them cannot change the list;
  // the list is looked at again after each call out.
  const bool wraps = wrap.width != -1;
  for (std::size_t i = 0;; ++i) {
    const std::size_t n = order.size();
    MvOverlay* const* const at = order.data();
    for (; i < n; ++i) {
      MvOverlay& o = *at[i];
      if (!OverlayPasses::PlainClass(o)) break;
      const int z = LayerOf(o.GetZPos());
      if (OverlayPasses::Scrolls(o) && (stepX[z] | stepY[z]) != 0 && (wraps || OverlayPasses::MayHaveAttachments(o))) {
        break;
      }
      o.ForceRedraw();
    }
    if (i >= n) break;
    MvOverlay& o = *at[i];
    const int z = LayerOf(o.GetZPos());
    if (OverlayPasses::PlainClass(o)) {
      OverlayPasses::FollowWorld(o, stepX[z], stepY[z], wrap);
    } else {
      OverlayPasses::Translate(o, fx * layers.factor[z], fy * layers.factor[z]);
    }
    o.ForceRedraw();
  }
  for (std::size_t i = 0; i < attached.size(); ++i) OverlayPasses::SetTranslateOnce(*attached[i], false);
}

}  // namespace VANTOR
