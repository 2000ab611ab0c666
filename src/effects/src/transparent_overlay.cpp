// MvTransparentOverlay: the canvas and its colour key, the background copy under the overlay with
// its paste before each redraw, the redraw an animating effect asks for, and the colour remap
// that keeps drawn colours off the transparent colour.
#include "vantor/transparent_overlay.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "vantor/gdi.h"
#include "vantor/kernel.h"
#include "vantor/kernel_state.h"
#include "vantor/trace.h"

namespace {

constexpr unsigned kMostPieces = 50;  // visible pieces a paste handles (clip regions are short)

// Whether the program has remapped a colour yet: its first remap is worth one warning.
struct RemapState {
  bool warned = false;
};

int Byte(unsigned long colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); }

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT Intersection(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

// The part of the back buffer that is there to read and write.
RECT BackBufferRect() {
  const MvSurface& back = VANTOR::BackBuffer();
  return RECT{0, 0, std::min(VANTOR::ScrXRes(), back.Width()), std::min(VANTOR::ScrYRes(), back.Height())};
}

// The green a colour near the key takes: 8 up, else 8 down, as long as that leaves the key's
// green at least 8 away; otherwise the nearest green 8 away from the key's.
int RemappedGreen(int green, int keyGreen) {
  const auto far = [keyGreen](int g) { return std::abs(g - keyGreen) >= 8; };
  if (green + 8 <= 0xFF && far(green + 8)) return green + 8;
  if (green - 8 >= 0 && far(green - 8)) return green - 8;
  return keyGreen + 8 <= 0xFF ? keyGreen + 8 : keyGreen - 8;
}

}  // namespace

MvTransparentOverlay::MvTransparentOverlay() : MvOverlay(480) {}

MvTransparentOverlay::~MvTransparentOverlay() = default;

void MvTransparentOverlay::Init(int w, int h) {
  if (w < 1 || h < 1) return;
  if (holdsCopy_) PutBackAtHeldPlace();  // the old picture leaves the back buffer
  MvOverlay::Init(static_cast<unsigned>(w), static_cast<unsigned>(h), true);
  background_.Create(static_cast<unsigned>(w), static_cast<unsigned>(h));
  holdsCopy_ = false;
  copyDue_ = true;  // what lies behind is drawn by the time the overlay is
  SetColorKey(transparentColour);
  EraseInternalSurface();
}

void MvTransparentOverlay::CopyBackground() {
  holdsCopy_ = false;
  if (!initialized) return;
  const POINT at{ScreenX(), ScreenY()};
  const RECT part = Intersection(ScreenRect(), BackBufferRect());
  heldAt_ = at;
  heldRect_ = part;
  copyDue_ = false;
  if (Empty(part)) {
    holdsCopy_ = true;  // nothing on the screen: nothing to hold, and nothing to take later
    return;
  }
  if (!background_.BltFast(VANTOR::BackBuffer(), part.left - at.x, part.top - at.y, &part)) {
    copyDue_ = true;  // no pixels to read yet: tried again at the next draw
    return;
  }
  holdsCopy_ = true;
}

void MvTransparentOverlay::PutBackAtHeldPlace() {
  if (!holdsCopy_ || Empty(heldRect_)) return;
  const RECT source{heldRect_.left - heldAt_.x, heldRect_.top - heldAt_.y, heldRect_.right - heldAt_.x,
                    heldRect_.bottom - heldAt_.y};
  VANTOR::BackBuffer().BltFast(background_, heldRect_.left, heldRect_.top, &source);
}

void MvTransparentOverlay::PasteBackground() {
  RECT pieces[kMostPieces];
  unsigned count = 0;
  if (!GetVisibleRects(pieces, kMostPieces, &count)) return;
  MvSurface& back = VANTOR::BackBuffer();
  for (unsigned i = 0; i < count; ++i) {
    const RECT piece = Intersection(pieces[i], heldRect_);
    if (Empty(piece)) continue;
    const RECT source{piece.left - heldAt_.x, piece.top - heldAt_.y, piece.right - heldAt_.x,
                      piece.bottom - heldAt_.y};
    back.BltFast(background_, piece.left, piece.top, &source);
  }
}

void MvTransparentOverlay::SetScreenPos(int x, int y) {
  PutBackAtHeldPlace();
  holdsCopy_ = false;
  MvOverlay::SetScreenPos(x, y);
  copyDue_ = true;
}

void MvTransparentOverlay::DrawToBack() {
  if (!initialized) return;
  const bool moved = heldAt_.x != ScreenX() || heldAt_.y != ScreenY();  // a scroll, say
  if (copyDue_ || !holdsCopy_ || moved) {
    CopyBackground();  // the back buffer under the overlay is the background now
  } else {
    PasteBackground();
  }
  MvOverlay::DrawToBack();
}

bool MvTransparentOverlay::NeedsRedraw() { return MvOverlay::NeedsRedraw() || (initialized && Animating()); }

void MvTransparentOverlay::Repaint() { EraseInternalSurface(); }

void MvTransparentOverlay::OnRestore(bool modeSwitch) {
  MvOverlay::OnRestore(modeSwitch);
  if (initialized) Repaint();
}

void MvTransparentOverlay::Background::OnRestore(bool) {
  owner_.holdsCopy_ = false;  // cleared by the rebuild; the screen under it is drawn afresh
  owner_.copyDue_ = true;
}

void MvTransparentOverlay::SetTransparentColor(unsigned long colour) {
  transparentColour = colour;
  SetColorKey(colour);
}

void MvTransparentOverlay::EraseInternalSurface() {
  HDC dc = nullptr;
  if (!GetDC(dc)) return;
  const COLORREF key = transparentColour;
  HBRUSH brush = CreateSolidBrush(key);
  HPEN pen = CreatePen(PS_SOLID, 1, key);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  Rectangle(dc, 0, 0, width, height);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
  ReleaseDC(dc);
}

unsigned long MvTransparentOverlay::GetColor(unsigned long colour) const {
  const unsigned long key = transparentColour;
  for (int shift = 0; shift <= 16; shift += 8) {
    if (std::abs(Byte(colour, shift) - Byte(key, shift)) >= 8) return colour;
  }
  const int green = RemappedGreen(Byte(colour, 8), Byte(key, 8));
  const unsigned long remapped = (colour & 0xFF00FFul) | (static_cast<unsigned long>(green) << 8);
  RemapState& state = VANTOR::RoomState<RemapState>();
  if (!state.warned) {
    state.warned = true;
    VANTOR::DebugTrace("WARNING: Remapping transparent color %lX to %lX\n", colour, remapped);
  }
  return remapped;
}
