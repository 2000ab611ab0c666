// The overlays as the kernel's scene: the frame cycle's draw pass, the scroll pass and the
// redraw of everything after the screen was rebuilt.
#include "overlay_scene_hooks.h"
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

void JoinScene() {
  static OverlayScene scene;
  if (Scene() != &scene) SetScene(&scene);
}

}  // namespace VANTOR
