// The sprites' part of the frame: the sprite list, the sprite step of the draw pass, the restore
// pass after the flip (where DeleteMe's sprites end), new backgrounds, and the blank-playing-area
// frame.
#include "sprite_passes.h"

#include "vantor/kernel.h"
#include "vantor/kernel_state.h"
#include "vantor/overlay_scene.h"
#include "vantor/sprite_scene.h"

namespace VANTOR {

SpriteList& Sprites() {
  // Never destroyed, and not reset with the kernel: sprites leave it themselves.
  static auto* const list = new SpriteList({{{&MvOverlay::GetZPos, true}, {&MvOverlay::GetGroup, true}}});
  return *list;
}

namespace {

// Where the restore pass stands in the sprite list: the next sprite it visits; null while the
// pass does not run (or has passed the head).
POSITION gRestoreCursor = nullptr;

}  // namespace

void LeaveSpriteList(MvSprite& s) {
  SpriteList& list = Sprites();
  if (gRestoreCursor && list.GetAt(gRestoreCursor) == &s) list.GetPrev(gRestoreCursor);
  list.Remove(&s);
}

void RestoreSpriteBackgrounds() {
  MvSurface& back = BackBuffer();
  back.WaitForBlitToComplete();
  SpriteList& list = Sprites();
  // Tail to head, the reverse of drawing, so that overlapping sprites put back what lay under them.
  gRestoreCursor = list.GetTailPosition();
  while (gRestoreCursor) {
    MvSprite* s = list.GetPrev(gRestoreCursor);
    if (!SpritePasses::Restore(*s)) continue;
    list.Remove(s);
    delete s;  // its destructor leaves the lists alone; a game's may unregister other sprites
  }
  back.WaitForBlitToComplete();
}

}  // namespace VANTOR

bool SpritePasses::Draw(MvSprite& s) {
  const bool shown = s.IsVisible();
  if (!shown && s.restoreFrames == 0) return false;
  if (s.HasBuffers()) s.SaveBackground();
  if (shown) s.DrawToBack();
  if (VANTOR::Kernel().bFlippingSwapsBuffers && s.HasBuffers()) s.SwapBuffers();
  return true;
}

// A hidden sprite puts its background back for restoreFrames passes, then frees its buffers; one
// that DeleteMe left to the pass ends then.
bool SpritePasses::Restore(MvSprite& s) {
  if (!s.IsInitialized()) return false;
  if (s.IsVisible() || s.restoreFrames != 0) s.RestoreBackground();
  if (s.restoreFrames == 0 || --s.restoreFrames != 0) return false;
  s.FreeBuffers();
  return s.deletePending;
}

namespace VANTOR {

namespace {

class SpriteScene final : public SpriteHooks {
 public:
  bool DrawSprite(MvOverlay& o) override {
    // Something that only calls itself a sprite is drawn as an overlay.
    auto* s = dynamic_cast<MvSprite*>(&o);
    if (!s) return o.IsVisible() && (o.DrawToBack(), true);
    return SpritePasses::Draw(*s);
  }

  // A drawing sprite may end or make others: the walk goes by index and checks the end each time.
  void DrawSprites() override {
    const std::vector<MvSprite*>& order = Sprites().InOrder();
    for (std::size_t i = 0; i < order.size(); ++i) {
      MvSprite* s = order[i];
      if (s->IsInitialized() && s->IsVisible()) s->DrawToBack();
    }
  }

  void AfterFlip() override {
    RestoreSpriteBackgrounds();
    MvSprite::DoCollisionDetection();
  }

  void EndPendingSprites() override {
    SpriteList& list = Sprites();
    for (MvSprite* s : std::vector<MvSprite*>(list.InOrder())) {
      if (!SpritePasses::DeletePending(*s) || !list.Find(s)) continue;  // a destructor may end others
      list.Remove(s);
      delete s;
    }
  }

  void NewSpriteBackground() override {
    const SpriteList& list = Sprites();
    for (POSITION pos = list.GetHeadPosition(); pos;) SpritePasses::ForgetBackground(*list.GetNext(pos));
  }
};

}  // namespace

void JoinSpriteScene() {
  static SpriteScene scene;
  SetSpriteHooks(&scene);
}

}  // namespace VANTOR
