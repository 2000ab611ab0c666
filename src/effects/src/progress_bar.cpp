// MvProgressBar: the filled and empty segments drawn through a device context.
#include "vantor/progress_bar.h"

#include <algorithm>

#include "vantor/gdi.h"

MvProgressBar::MvProgressBar() = default;

MvProgressBar::~MvProgressBar() = default;

void MvProgressBar::SetParams(unsigned count, unsigned long filled, unsigned long empty) {
  if (count == 0) return;
  segments = count;
  filledColour = filled;
  emptyColour = empty;
  // Pixels in the empty colour match the colour key, so the background shows through the empty
  // segments.
  SetTransparentColor(empty);
  shownFilled_ = -1;  // drawn in other colours
}

void MvProgressBar::SetPercentage(unsigned percent) {
  percentage = std::min(percent, 100u);
  upToDate = false;
  ForceRedraw();
}

void MvProgressBar::DrawToBack() {
  if (!initialized) return;
  if (!upToDate) {
    Redraw();
    PictureChanged();
  }
  MvTransparentOverlay::DrawToBack();
}

// Only the segments whose state changed are drawn again, while the canvas keeps the same layout.
void MvProgressBar::Redraw() {
  // At most one segment per pixel column and at least one in all, so the divisor below is never 0
  // and a segment is at least 1 wide.
  const unsigned count = std::min(segments, static_cast<unsigned>(std::max(width, 1)));
  // The epoch moves on whenever the canvas is erased whole or its key changes, and the segments
  // shown no longer count.
  const bool known = shownFilled_ >= 0 && shownEpoch_ == CanvasEpoch() && shownSegments_ == count;
  if (!known) ErasePicture();
  HDC dc = nullptr;
  if (!GetDC(dc)) return;  // out of date still: tried again at the next draw
  // Remapped off the key so that filled segments stay visible; the empty colour is used as it is,
  // to match the key.
  const COLORREF filled = GetColor(filledColour);
  HPEN filledPen = CreatePen(PS_SOLID, 1, filled);
  HBRUSH filledBrush = CreateSolidBrush(filled);
  HPEN emptyPen = CreatePen(PS_SOLID, 1, emptyColour);
  HBRUSH emptyBrush = CreateSolidBrush(emptyColour);
  HGDIOBJ oldPen = SelectObject(dc, filledPen);
  HGDIOBJ oldBrush = SelectObject(dc, filledBrush);
  // Rounded down: 37 percent of 10 segments fills 3. The product is taken in 64 bits so that a
  // large count can't overflow it.
  const unsigned filledCount = static_cast<unsigned>(static_cast<unsigned long long>(percentage) * count / 100);
  // The division's remainder stays bare on the right: 30 segments on 100 pixels are 3 wide and
  // leave 10.
  const int segmentWidth = width / static_cast<int>(count);
  // Narrow segments give up all but one pixel: a width of 3 has a gap of 2, a width of 1 none.
  const int gap = segmentWidth >= 4 ? 3 : segmentWidth - 1;
  // Going from 3 filled to 7, or back, draws segments 3 to 6 only.
  const unsigned from = known ? std::min(filledCount, static_cast<unsigned>(shownFilled_)) : 0;
  const unsigned to = known ? std::max(filledCount, static_cast<unsigned>(shownFilled_)) : count;
  if (from >= filledCount) {
    SelectObject(dc, emptyPen);
    SelectObject(dc, emptyBrush);
  }
  for (unsigned i = from; i < to; ++i) {
    if (i == filledCount) {
      SelectObject(dc, emptyPen);
      SelectObject(dc, emptyBrush);
    }
    const int x = static_cast<int>(i) * segmentWidth;
    Rectangle(dc, x, 0, x + segmentWidth - gap, height);
  }
  if (to > from) {
    Drawn(RECT{static_cast<LONG>(from) * segmentWidth, 0, static_cast<LONG>(to) * segmentWidth, height});
  }
  shownFilled_ = static_cast<int>(filledCount);
  shownEpoch_ = CanvasEpoch();
  shownSegments_ = count;
  // GDI objects must be out of the device context before they are deleted.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  for (HGDIOBJ o : {static_cast<HGDIOBJ>(filledPen), static_cast<HGDIOBJ>(filledBrush),
                    static_cast<HGDIOBJ>(emptyPen), static_cast<HGDIOBJ>(emptyBrush)}) {
    DeleteObject(o);
  }
  ReleaseDC(dc);
  upToDate = true;
}
