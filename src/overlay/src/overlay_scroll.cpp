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
// world scrolled that far has no use for more); NaN gives the least int. Everything rounded here is
// a float, so the truncated part and the rest are exact; written as selects, so that the layer
// loop runs four layers at a time.
inline int Rounded(float value) {
  constexpr float kTop = 2147483648.0f;  // 2^31, the first float above the int range
  const bool above = value >= kTop;
  float v = value >= -kTop ? value : -kTop;
  v = v < kTop ? v : 0.0f;
  int i = static_cast<int>(v);
  const float rest = v - static_cast<float>(i);
  i += rest >= 0.5f ? 1 : 0;
  i -= rest <= -0.5f ? 1 : 0;
  return above ? INT32_MAX : i;
}

}  // namespace

void MvOverlay::UseScalingWhenWrapping(bool on) { VANTOR::RoomState<WrapSettings>().scaleWrapping = on; }

void MvOverlay::OnTranslate(float dx, float dy) {
  if (!scrollingEnabled) return;
  const int ix = Rounded(dx);
  const int iy = Rounded(dy);
  if (ix == 0 && iy == 0) return;
  // An empty list or region has nothing to move (and a list marks itself changed on any add).
  if (localTransforms.count != 0) localTransforms.Translate(ix, iy, false);
  if (localEffects.count != 0) localEffects.Translate(ix, iy, false);
  if (!clipRegion.IsEmpty()) clipRegion.Move(ix, iy);
  const int wrap = VANTOR::WrapWidth();
  if (wrap == -1) return;
  // A deeper layer moves less, so with scaling its world repeats sooner.
  const bool scaled = VANTOR::RoomState<WrapSettings>().scaleWrapping;
  const int w = scaled ? Rounded(wrap * VANTOR::Layers().factor[VANTOR::LayerOf(zPos)]) : wrap;
  if (const int direction = WrapDirection(ScreenX(), width, w); direction != 0) {
    worldX = ClampToInt(static_cast<long long>(worldX) + static_cast<long long>(direction) * w);
  }
}

namespace VANTOR {

// Each layer's offset is rounded from its accumulated sum, not from the step, so slow layers move
// a pixel now and then rather than never.
void ScrollOverlays(int dx, int dy) {
  if (dx == 0 && dy == 0) return;
  const auto fx = static_cast<float>(dx);
  const auto fy = static_cast<float>(dy);
  LayerTables& layers = Layers();
  for (int z = 0; z < kLayers; ++z) {
    layers.scrollX[z] += fx * layers.factor[z];
    layers.scrollY[z] += fy * layers.factor[z];
    layers.offsetX[z] = Rounded(layers.scrollX[z]);
    layers.offsetY[z] = Rounded(layers.scrollY[z]);
  }
  const std::vector<MvOverlay*>& order = Overlays().InOrder();
  // A pixel operation several overlays share (a global transform) moves once in this pass.
  for (std::size_t i = 0; i < order.size(); ++i) OverlayPasses::SetTranslateOnce(*order[i], true);
  for (std::size_t i = 0; i < order.size(); ++i) {
    MvOverlay& o = *order[i];
    const float factor = layers.factor[LayerOf(o.GetZPos())];
    OverlayPasses::Translate(o, fx * factor, fy * factor);
    o.ForceRedraw();
  }
  for (std::size_t i = 0; i < order.size(); ++i) OverlayPasses::SetTranslateOnce(*order[i], false);
}

}  // namespace VANTOR
