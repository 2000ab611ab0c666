// The overlays as the kernel's scene: the frame cycle's draw pass, the scroll pass and the
// redraw of everything after the screen was rebuilt.
#include "overlay_scene_hooks.h"
#include "vantor/kernel_state.h"
#include "vantor/overlay_scene.h"
#include "vantor/scene_hooks.h"

namespace VANTOR {

namespace {

class OverlayScene final : public SceneHooks {
 public:
  void Draw(bool force) override { DrawOverlays(force); }
  void AfterFlip() override {}  // the sprites' restore pass and collisions join here
  void ForceRedrawAll() override {
    const OverlayList& list = Overlays();
    for (POSITION pos = list.GetHeadPosition(); pos;) list.GetNext(pos)->ForceRedraw();
  }
  void NewSpriteBackground() override {}  // sprites keep no backgrounds yet
  void Scroll(int dx, int dy) override { ScrollOverlays(dx, dy); }
};

}  // namespace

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
