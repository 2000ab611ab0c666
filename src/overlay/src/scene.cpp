// The overlays as the kernel's scene: the frame cycle's draw pass, the scroll pass and the
// redraw of everything after the screen was rebuilt; the sprites' part goes to their hooks.
#include "overlay_scene_hooks.h"
#include "vantor/kernel_state.h"
#include "vantor/overlay_scene.h"
#include "vantor/scene_hooks.h"

namespace VANTOR {

namespace {

SpriteHooks* gSpriteHooks = nullptr;

class OverlayScene final : public SceneHooks {
 public:
  void Draw(bool force) override { DrawOverlays(force); }
  void DrawSprites() override {
    if (gSpriteHooks) gSpriteHooks->DrawSprites();
  }
  void AfterFlip() override {
    if (gSpriteHooks) gSpriteHooks->AfterFlip();
  }
  void ForceRedrawAll() override {
    const OverlayList& list = Overlays();
    for (POSITION pos = list.GetHeadPosition(); pos;) list.GetNext(pos)->ForceRedraw();
  }
  void NewSpriteBackground() override {
    if (gSpriteHooks) gSpriteHooks->NewSpriteBackground();
  }
  void Scroll(int dx, int dy) override { ScrollOverlays(dx, dy); }
  void Ending() override {
    if (gSpriteHooks) gSpriteHooks->EndPendingSprites();
  }
};

}  // namespace

void SetSpriteHooks(SpriteHooks* hooks) { gSpriteHooks = hooks; }
SpriteHooks* SpriteHooksSet() { return gSpriteHooks; }

// The kernel-wide lists lose their elements with a reset of the kernel's state (tools, tests).
void EmptyGlobalLists() {
  MvTransformList& transforms = GlobalTransforms();
  while (transforms.count > 0) transforms.Remove(transforms.ops[0]);
  MvLightingEffectList& effects = GlobalLightingEffects();
  while (effects.count > 0) effects.Remove(effects.ops[0]);
}

void JoinScene() {
  static OverlayScene scene;
  static const bool resets = (AddStateReset(&EmptyGlobalLists), true);
  (void)resets;
  if (Scene() != &scene) SetScene(&scene);
}

}  // namespace VANTOR
