// MvTextBox: the font copy, the text's lines or wrapped words, and putting back what lies behind.
#include "vantor/text_box.h"

#include <string>

#include "vantor/kernel.h"
#include "vantor/overlay_scene.h"
#include "vantor/trace.h"

MvTextBox::MvTextBox(int group) : MvOverlay(group) {}

MvTextBox::~MvTextBox() = default;

// Told apart by the run-time type: a font of neither kind has no copy to go into.
void MvTextBox::Init(int width, int height, const MvFont& source) {
  if (drawn) {
    stale |= ScreenRect();  // the old size's glyphs go too
    staleDraws = 2;
  }
  MvOverlay::Init(static_cast<unsigned>(width), static_cast<unsigned>(height), false);
  font = nullptr;
  if (const auto* bitmap = dynamic_cast<const MvBitmapFont*>(&source)) {
    bitmapFont = *bitmap;
    font = &bitmapFont;
  } else if (const auto* mono = dynamic_cast<const MvMonoFont*>(&source)) {
    monoFont = *mono;
    font = &monoFont;
  } else {
    VANTOR::DebugTrace("WARNING: A text box takes a bitmap or a one-colour font only\n");
  }
  if (font) font->SetClipRect(ScreenRect());
  ForceRedraw();
}

void MvTextBox::Changed() { ForceRedraw(); }

void MvTextBox::SetText(const char* newText) {
  text = newText ? newText : "";
  Changed();
}

void MvTextBox::SetWordWrap(bool on) {
  wordWrap = on;
  Changed();
}

void MvTextBox::SuppressLines(bool on) {
  suppressLines = on;
  Changed();
}

void MvTextBox::SetLineGap(int pixels) {
  lineGap = pixels;
  Changed();
}

// The old place keeps the glyphs drawn there until both buffers have been cleared of them.
void MvTextBox::SetScreenPos(int x, int y) {
  if (drawn) {
    stale |= ScreenRect();
    staleDraws = 2;
  }
  MvOverlay::SetScreenPos(x, y);
}

void MvTextBox::DrawToBack() {
  if (!initialized || !visible || !font) return;
  const CRect box = ScreenRect();
  // Every draw starts from what lies behind: glyphs of an older text go, and the soft edges of a
  // one-colour font are never blended over themselves.
  CRect area = box;
  if (staleDraws > 0) {
    area |= stale;
    if (--staleDraws == 0) stale.SetRectEmpty();
  }
  RepaintBehind(area);
  drawn = true;
  // The clip follows the box wherever it stands now.
  font->SetClipRect(box);
  const int x = ScreenX();
  const int y = ScreenY();
  if (wordWrap) {
    font->WrapText(text, CRect(x, y, x + width, y + height), nullptr);
    return;
  }
  if (suppressLines) return;
  const int advance = font->Height() + lineGap;
  const char* at = text.c_str();
  for (int line = 0;; ++line) {
    const char* end = at;
    while (*end && *end != '\n') ++end;
    const std::string piece(at, end);
    font->OutText(piece.c_str(), static_cast<unsigned>(x), static_cast<unsigned>(y + line * advance), nullptr);
    if (!*end) break;
    at = end + 1;
  }
}

// Black first, then every shown overlay behind the box inside area, back to front; overlays in
// front of the box that reach into area are drawn again after it.
void MvTextBox::RepaintBehind(const CRect& area) {
  CRect r;
  if (!r.IntersectRect(area, CRect(0, 0, VANTOR::ScrXRes(), VANTOR::ScrYRes()))) return;
  MvSurface& back = VANTOR::BackBuffer();
  back.DrawRect(r, 0, 0);
  bool behind = true;  // a box outside the list has every overlay behind it
  for (MvOverlay* o : VANTOR::Overlays().InOrder()) {
    if (o == this) {
      behind = false;
      continue;
    }
    if (!o->IsInitialized() || !o->IsVisible()) continue;
    const CRect s = o->ScreenRect();
    CRect part;
    if (!part.IntersectRect(s, r)) continue;
    if (!behind) {
      if (!o->IsSprite()) o->ForceRedraw();
      continue;
    }
    const CRect sub = o->SubImageRect();
    const RECT source{sub.left + part.left - s.left, sub.top + part.top - s.top, sub.left + part.right - s.left,
                      sub.top + part.bottom - s.top};
    back.BltFast(*o, part.left, part.top, &source);
  }
}
