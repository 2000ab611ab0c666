// The saved backgrounds: MvSpriteBuffer and a sprite's two buffers (one per buffer of a flipping
// display), saved before the sprite is drawn and put back after the flip.
#include <utility>

#include "vantor/kernel.h"
#include "vantor/kernel_state.h"
#include "vantor/sprite.h"

// --- MvSpriteBuffer

MvSpriteBuffer::MvSpriteBuffer(CSize size) : bufferSize(size) {
  if (size.cx > 0 && size.cy > 0) Create(static_cast<unsigned>(size.cx), static_cast<unsigned>(size.cy));
}

void MvSpriteBuffer::SetRects(const RECT& screen, const RECT& local) {
  screenRect = screen;
  bufferRect = local;
}

bool MvSpriteBuffer::Save() { return Transfer(VANTOR::BackBuffer(), screenRect, *this, bufferRect); }

bool MvSpriteBuffer::Restore() { return Transfer(*this, bufferRect, VANTOR::BackBuffer(), screenRect); }

void MvSpriteBuffer::Clear() {
  screenRect = RECT{0, 0, 0, 0};
  bufferRect = RECT{0, 0, 0, 0};
}

// The destination decides the cut: whatever of it lies off the screen is left out, and the source
// shrinks by as much.
bool MvSpriteBuffer::Transfer(const MvSurface& source, const RECT& sourceRect, MvSurface& destination,
                              const RECT& destinationRect) {
  if (CRect(screenRect).IsRectEmpty()) return false;
  RECT from = sourceRect;
  RECT to = destinationRect;
  const int width = VANTOR::ScrXRes();
  const int height = VANTOR::ScrYRes();
  if (to.left < 0) {
    from.left -= to.left;
    to.left = 0;
    if (from.left >= from.right) return false;
  }
  if (to.top < 0) {
    from.top -= to.top;
    to.top = 0;
    if (from.top >= from.bottom) return false;
  }
  if (to.bottom >= height) {
    from.bottom += height - to.bottom;
    if (from.bottom <= from.top) return false;
  }
  if (to.right >= width) {
    from.right += width - to.right;
    if (from.right <= from.left) return false;
  }
  return destination.BltFast(source, to.left, to.top, &from);
}

// --- A sprite's buffers

void MvSprite::AllocateBuffers() {
  // A game that redraws every frame needs no saved backgrounds; a sprite made then never keeps any.
  if (VANTOR::Kernel().alwaysRedraw) useBuffers = false;
  if (!useBuffers) return;
  const CSize tile(tileWidth, tileHeight);
  delete saveBuffer;
  saveBuffer = new MvSpriteBuffer(tile);
  delete spareBuffer;
  spareBuffer = new MvSpriteBuffer(tile);
}

bool MvSprite::HasBuffers() const {
  return saveBuffer && (!VANTOR::Kernel().bFlippingSwapsBuffers || spareBuffer);
}

void MvSprite::FreeBuffers() {
  delete saveBuffer;
  saveBuffer = nullptr;
  delete spareBuffer;
  spareBuffer = nullptr;
}

// Only what lies on the screen is saved; a sprite wholly off it empties its buffer, so that the
// matching restore copies nothing.
void MvSprite::SaveBackground() {
  if (!useBuffers || !saveBuffer) return;
  CRect r;
  r.IntersectRect(ScreenRect(), CRect(0, 0, VANTOR::ScrXRes(), VANTOR::ScrYRes()));
  if (r.IsRectEmpty()) {
    saveBuffer->Clear();
    return;
  }
  saveBuffer->SetRects(r, CRect(0, 0, r.Width(), r.Height()));
  saveBuffer->Save();
}

void MvSprite::RestoreBackground() {
  if (useBuffers && saveBuffer) saveBuffer->Restore();
}

void MvSprite::SwapBuffers() {
  if (useBuffers) std::swap(saveBuffer, spareBuffer);
}

void MvSprite::ForgetBackground() {
  if (!useBuffers) return;
  if (saveBuffer) saveBuffer->Clear();
  if (spareBuffer) spareBuffer->Clear();
}
