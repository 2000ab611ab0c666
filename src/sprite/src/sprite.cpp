// MvSprite's life: construction and images, showing, hiding and ending, registration in the
// sprite list beside the overlay list, and placing.
#include "vantor/sprite.h"

#include "sprite_passes.h"
#include "vantor/sprite_scene.h"
#include "vantor/trace.h"

MvSprite::MvSprite(int group, bool useBuffers) : MvTiledOverlay(group), useBuffers(useBuffers) {
  VANTOR::JoinSpriteScene();
  RegisterThis();
}

MvSprite::~MvSprite() {
  if (!deletePending) {
    UnregisterThis();
  } else {
    VANTOR::LeaveSpriteList(*this);  // when not ended by the frame cycle, which took it out already
  }
  FreeBuffers();
  collisionCandidates.RemoveAll();
  candidateOrder.clear();
}

// --- Images

void MvSprite::Init(const char* file, bool useAlpha, int cols, int rowCount, int frames) {
  MvTiledOverlay::Init(file, useAlpha, cols, rowCount, frames);
  AllocateBuffers();
}

void MvSprite::Init(const char* file, const char* maskFile, int cols, int rowCount, int frames) {
  MvTiledOverlay::Init(file, maskFile, cols, rowCount, frames);
  AllocateBuffers();
}

void MvSprite::Init(unsigned int w, unsigned int h) {
  // Sizes beyond the int range turn negative here, which Allocate refuses.
  Allocate(1, static_cast<int>(w), 1, static_cast<int>(h));
  AllocateBuffers();
}

void MvSprite::Init(const MvTiledOverlay& source, bool keepBuffers) {
  MvTiledOverlay::Init(source);
  if (!(keepBuffers && HasBuffers())) AllocateBuffers();
}

// --- Showing, hiding, ending

void MvSprite::Show() {
  if (IsVisible()) return;
  // A sprite still restoring keeps its buffers and what they hold; an idle one saves afresh, into
  // the spare buffer, so that the first draw pass saves into an empty one.
  const bool idle = restoreFrames == 0;
  if (idle) {
    AllocateBuffers();
    SaveBackground();
  }
  MvTiledOverlay::Show();
  if (idle) SwapBuffers();
  restoreFrames = 0;
}

void MvSprite::Hide() {
  if (!IsVisible()) return;
  const bool hadImage = IsInitialized();
  MvTiledOverlay::Hide();
  if (hadImage) restoreFrames = 2;  // once for each buffer of a flipping display
}

void MvSprite::DeleteMe() {
  if (!IsVisible() && restoreFrames == 0) {
    delete this;
    return;
  }
  deletePending = true;
  Hide();
  // A sprite without an image has no background to put back, so no restore pass would end it.
  if (restoreFrames == 0) {
    deletePending = false;
    delete this;
  }
}

// --- Registration

void MvSprite::RegisterThis() {
  if (IsRegistered()) {
    VANTOR::DebugTrace("WARNING: Attempt to re-register sprite: %s\n", Name().c_str());
    return;
  }
  MvTiledOverlay::RegisterThis();
  VANTOR::SpriteList& list = VANTOR::Sprites();
  if (!list.Find(this)) list.Insert(this);
}

void MvSprite::UnregisterThis() {
  if (!IsRegistered()) {
    VANTOR::DebugTrace("WARNING: Attempt to re-unregister sprite: %s\n", Name().c_str());
    return;
  }
  VANTOR::LeaveSpriteList(*this);
  MvTiledOverlay::UnregisterThis();
}

void MvSprite::Resort() {
  VANTOR::SpriteList& list = VANTOR::Sprites();
  if (!list.Find(this)) return;
  VANTOR::LeaveSpriteList(*this);
  list.Insert(this);
}

void MvSprite::SetZPos(int z) {
  MvTiledOverlay::SetZPos(z);
  Resort();
}

void MvSprite::SetGroup(int g) {
  MvTiledOverlay::SetGroup(g);
  Resort();
}

void MvSprite::SetType(CString t) {
  MvTiledOverlay::SetType(t);
  Resort();
}

// --- Position

void MvSprite::SetScreenPos(int x, int y) {
  MvTiledOverlay::SetScreenPos(x, y);
  xPos1000 = SpritePasses::Thousandths(WorldX());
  yPos1000 = SpritePasses::Thousandths(WorldY());
}
