// The scene as the kernel's frame cycle reaches it. The overlays and sprites live in rooms above
// the kernel; the frame cycle, the scroll and a rebuilt display call them through this interface,
// which the overlay room implements and sets when its first overlay is made. Without a scene the
// frame simply has nothing to draw.
#pragma once

namespace VANTOR {

class SceneHooks {
 public:
  virtual ~SceneHooks() = default;
  // The draw pass over the overlay list; force draws every visible overlay.
  virtual void Draw(bool force) = 0;
  // The blank-playing-area frame: only the shown sprites, each drawing itself.
  virtual void DrawSprites() = 0;
  // After the flip: the sprites' restore pass and collisions.
  virtual void AfterFlip() = 0;
  // Every registered overlay is drawn in the next two frames.
  virtual void ForceRedrawAll() = 0;
  // Sprites forget their saved backgrounds.
  virtual void NewSpriteBackground() = 0;
  // The scroll pass: the overlays follow the world by the amounts scrolled.
  virtual void Scroll(int dx, int dy) = 0;
  // No frame follows (the kernel shuts down): sprites left to the frame cycle end now.
  virtual void Ending() = 0;
};

// The scene the kernel calls; null: none.
void SetScene(SceneHooks* scene);
SceneHooks* Scene();

}  // namespace VANTOR
