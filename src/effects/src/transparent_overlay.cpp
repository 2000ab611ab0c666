// MvTransparentOverlay: the canvas and its colour key, the background copy under the overlay with
// its paste before each redraw, the changed parts of the canvas that a redraw puts back and draws,
// the redraw an animating effect asks for, and the colour remap that keeps drawn colours off the
// transparent colour.
#include "vantor/transparent_overlay.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "vantor/gdi.h"
#include "vantor/kernel.h"
#include "vantor/kernel_state.h"
#include "vantor/overlay_scene.h"
#include "vantor/trace.h"

namespace {

constexpr unsigned kMostPieces = 50;  // visible pieces a paste handles (clip regions are short)
// Neighbouring changed strips are drawn as one part when that draws fewer extra pixels than this:
// about what one more blit costs besides its pixels.
constexpr long kPixelsPerBlit = 300;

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
  const std::size_t strips = static_cast<std::size_t>((w + kStripWidth - 1) / kStripWidth);
  covered_.assign(strips, Rows{});
  CoverAll();  // nothing is known of the canvas yet
  changed_.assign(strips, Rows{});
  changedBefore_.assign(strips, Rows{});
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

void MvTransparentOverlay::PasteBackground(const RECT& within) {
  RECT pieces[kMostPieces];
  unsigned count = 0;
  if (!GetVisibleRects(pieces, kMostPieces, &count)) return;
  MvSurface& back = VANTOR::BackBuffer();
  for (unsigned i = 0; i < count; ++i) {
    const RECT piece = Intersection(Intersection(pieces[i], heldRect_), within);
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
  const bool asked = asked_;
  asked_ = false;
  const bool moved = heldAt_.x != ScreenX() || heldAt_.y != ScreenY();  // a scroll, say
  // The changed parts suffice only where the back buffer holds what this overlay left in it.
  const bool plain = localTransforms.count == 0 && localEffects.count == 0 && drawEnabled && !highlighted;
  if (tracking_ && RedrawnBehind()) drawAll_ = 2;  // drawn twice when marked: in this pass and the next
  const bool drawAll = copyDue_ || !holdsCopy_ || moved || drawAll_ > 0 || !tracking_ || !asked || !plain;
  if (copyDue_ || !holdsCopy_ || moved) {
    CopyBackground();  // the back buffer under the overlay is the background now
    MvOverlay::DrawToBack();
  } else if (drawAll) {
    PasteBackground(ScreenRect());
    MvOverlay::DrawToBack();
  } else {
    DrawChangedParts();
  }
  for (std::size_t i = 0; i < changed_.size(); ++i) {
    changedBefore_[i] = drawAll ? Rows{0, height} : changed_[i];
    changed_[i] = Rows{};
  }
  if (drawAll_ > 0) --drawAll_;
}

void MvTransparentOverlay::DrawChangedParts() {
  RECT pieces[kMostPieces];
  unsigned count = 0;
  if (!GetVisibleRects(pieces, kMostPieces, &count)) return;
  const bool flipping = VANTOR::Kernel().bFlippingSwapsBuffers;
  const POINT at{ScreenX(), ScreenY()};
  MvSurface& back = VANTOR::BackBuffer();
  const auto draw = [&](const RECT& part) {  // canvas coordinates
    const RECT onScreen{part.left + at.x, part.top + at.y, part.right + at.x, part.bottom + at.y};
    for (unsigned i = 0; i < count; ++i) {
      const RECT piece = Intersection(pieces[i], onScreen);
      if (Empty(piece)) continue;
      const RECT held = Intersection(piece, heldRect_);
      if (!Empty(held)) {
        const RECT source{held.left - heldAt_.x, held.top - heldAt_.y, held.right - heldAt_.x,
                          held.bottom - heldAt_.y};
        back.BltFast(background_, held.left, held.top, &source);
      }
      const RECT source{subImage.left + piece.left - at.x, subImage.top + piece.top - at.y,
                        subImage.left + piece.right - at.x, subImage.top + piece.bottom - at.y};
      back.BltFast(*this, piece.left, piece.top, &source);
    }
  };
  RECT part{0, 0, 0, 0};
  long partPixels = 0;  // what the strips in part changed
  for (std::size_t i = 0; i < changed_.size(); ++i) {
    Rows rows = changed_[i];
    if (flipping) Join(rows, changedBefore_[i]);
    if (rows.bottom <= rows.top) continue;
    const int left = static_cast<int>(i) * kStripWidth;
    const RECT strip{left, rows.top, std::min(left + kStripWidth, width), rows.bottom};
    const long stripPixels = static_cast<long>(strip.right - strip.left) * (strip.bottom - strip.top);
    if (!Empty(part) && part.right == strip.left) {
      const RECT joined{part.left, std::min(part.top, strip.top), strip.right,
                        std::max(part.bottom, strip.bottom)};
      const long joinedPixels = static_cast<long>(joined.right - joined.left) * (joined.bottom - joined.top);
      if (joinedPixels - partPixels - stripPixels < kPixelsPerBlit) {
        part = joined;
        partPixels += stripPixels;
        continue;
      }
    }
    if (!Empty(part)) draw(part);
    part = strip;
    partPixels = stripPixels;
  }
  if (!Empty(part)) draw(part);
}

bool MvTransparentOverlay::WantsRedraw() { return MvOverlay::NeedsRedraw() || (initialized && Animating()); }

bool MvTransparentOverlay::NeedsRedraw() {
  asked_ = WantsRedraw();
  return asked_;
}

// Sprites are left out: one drawn forces the pass, which this overlay sees as not being asked.
bool MvTransparentOverlay::RedrawnBehind() const {
  const RECT place = ScreenRect();
  for (MvOverlay* o : VANTOR::Overlays().InOrder()) {
    if (o == this) return false;
    if (!o->IsInitialized() || !o->IsVisible() || o->IsSprite()) continue;
    if (Empty(Intersection(o->ScreenRect(), place))) continue;
    auto* effect = dynamic_cast<MvTransparentOverlay*>(o);
    if (effect ? effect->WantsRedraw() : o->NeedsRedraw()) return true;
  }
  return false;
}

void MvTransparentOverlay::Repaint() { EraseInternalSurface(); }

void MvTransparentOverlay::OnRestore(bool modeSwitch) {
  MvOverlay::OnRestore(modeSwitch);
  drawAll_ = std::max(drawAll_, 1);
  CoverAll();  // rebuilt: black, not the transparent colour
  if (initialized) Repaint();
}

void MvTransparentOverlay::Join(Rows& into, Rows rows) {
  if (rows.bottom <= rows.top) return;
  if (into.bottom <= into.top) {
    into = rows;
    return;
  }
  into.top = std::min(into.top, rows.top);
  into.bottom = std::max(into.bottom, rows.bottom);
}

void MvTransparentOverlay::ErasePicture() {
  if (!initialized) return;
  tracking_ = true;
  for (std::size_t i = 0; i < covered_.size(); ++i) {
    const Rows rows = covered_[i];
    if (rows.bottom <= rows.top) continue;
    const int left = static_cast<int>(i) * kStripWidth;
    DrawRect(RECT{left, rows.top, std::min(left + kStripWidth, width), rows.bottom}, transparentColour,
             transparentColour);
    Join(changed_[i], rows);
    covered_[i] = Rows{};
  }
}

void MvTransparentOverlay::Drawn(const RECT& r) {
  const RECT part = Intersection(r, RECT{0, 0, width, height});
  if (Empty(part) || covered_.empty()) return;
  for (int i = part.left / kStripWidth; i <= (part.right - 1) / kStripWidth; ++i) {
    Join(covered_[static_cast<std::size_t>(i)], Rows{part.top, part.bottom});
    Join(changed_[static_cast<std::size_t>(i)], Rows{part.top, part.bottom});
  }
}

// Straight to the backend: the canvas is no display surface, so the kernel has nothing to note of
// each point.
void MvTransparentOverlay::WritePoints(const MvColorPoint* points, unsigned count) {
  ISURFACE* canvas = Backend();
  if (canvas && count > 0) canvas->SetPixels(points, count);
}

void MvTransparentOverlay::PlotPoints(const MvColorPoint* points, unsigned count) {
  if (!Backend() || count == 0 || covered_.empty()) return;
  WritePoints(points, count);
  // The rows each strip's points reach, gathered before they join the covered and changed rows.
  const int strips = static_cast<int>(covered_.size());
  std::vector<Rows>& reach = reach_;
  reach.assign(covered_.size(), Rows{height, 0});
  const auto w = static_cast<unsigned>(width), h = static_cast<unsigned>(height);
  for (unsigned i = 0; i < count; ++i) {
    const MvColorPoint& p = points[i];
    if (static_cast<unsigned>(p.x) >= w || static_cast<unsigned>(p.y) >= h) continue;
    Rows& rows = reach[static_cast<unsigned>(p.x) / kStripWidth];
    rows.top = std::min(rows.top, p.y);
    rows.bottom = std::max(rows.bottom, p.y + 1);
  }
  for (int i = 0; i < strips; ++i) {
    Join(covered_[static_cast<std::size_t>(i)], reach[static_cast<std::size_t>(i)]);
    Join(changed_[static_cast<std::size_t>(i)], reach[static_cast<std::size_t>(i)]);
  }
}

void MvTransparentOverlay::Background::OnRestore(bool) {
  owner_.holdsCopy_ = false;  // cleared by the rebuild; the screen under it is drawn afresh
  owner_.copyDue_ = true;
}

void MvTransparentOverlay::SetTransparentColor(unsigned long colour) {
  transparentColour = colour;
  SetColorKey(colour);
  CoverAll();  // what was erased in the old colour shows now
}

void MvTransparentOverlay::CoverAll() {
  for (Rows& rows : covered_) rows = Rows{0, height};
  drawAll_ = std::max(drawAll_, 1);
  ++canvasEpoch_;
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
  for (std::size_t i = 0; i < covered_.size(); ++i) covered_[i] = Rows{};
  drawAll_ = std::max(drawAll_, 1);
  ++canvasEpoch_;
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
