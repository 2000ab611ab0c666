// MvEditControl: the keys, writing the visible part of the text, placing and blinking the cursor.
#include "vantor/edit_control.h"

#include <algorithm>
#include <string>

#include "vantor/kernel.h"
#include "vantor/trace.h"

namespace {

// False while fewer than ms have passed since tick; else tick becomes now and true.
bool TimeElapsed(std::uint32_t& tick, std::uint32_t ms) {
  const std::uint32_t now = GetTickCount();
  if (now - tick < ms) return false;
  tick = now;
  return true;
}

}  // namespace

MvEditControl::MvEditControl(int group) : MvOverlay(group), cursorOverlay(*this) {
  // A widget stands where the game put it on the screen, whatever the world does.
  EnableScrolling(false);
  cursorOverlay.EnableScrolling(false);
}

MvEditControl::~MvEditControl() = default;

void MvEditControl::Init(const CRect& r, const MvFont& source) {
  if (r.Width() <= 0 || r.Height() <= 0) {
    VANTOR::DebugTrace("WARNING: An edit control needs a rectangle of some width and height\n");
    return;
  }
  MvOverlay::Init(static_cast<unsigned>(r.Width()), static_cast<unsigned>(r.Height()), true);
  SetScreenPos(r.left, r.top);
  // Told apart by the run-time type: a font of neither kind has no copy to go into.
  font = nullptr;
  if (const auto* bitmap = dynamic_cast<const MvBitmapFont*>(&source)) {
    bitmapFont = *bitmap;
    font = &bitmapFont;
  } else if (const auto* mono = dynamic_cast<const MvMonoFont*>(&source)) {
    monoFont = *mono;
    font = &monoFont;
  } else {
    VANTOR::DebugTrace("WARNING: An edit control takes a bitmap or a one-colour font only\n");
  }
  rect = r;
  RenderText();
}

void MvEditControl::SetText(MvString s) {
  if (s.GetLength() > maxLength) s = s.Left(maxLength);
  text = s;
  firstVisible = 0;
  cursorPos = 0;
  RenderText();
}

void MvEditControl::Enable(bool e) {
  enabled = e;
  cursorPos = 0;
  firstVisible = 0;
  RenderText();
}

void MvEditControl::SetCursor(const CSize& size, unsigned long color, unsigned long blinkMs) {
  if (size.cx <= 0 || size.cy <= 0) {
    VANTOR::DebugTrace("WARNING: An edit control's cursor needs some width and height\n");
    return;
  }
  cursorOverlay.Init(static_cast<unsigned>(size.cx), static_cast<unsigned>(size.cy), true);
  cursorColor = color;
  cursorOverlay.Fill(color, color);
  blinkInterval = static_cast<std::uint32_t>(blinkMs);
  forceCursor = true;
  ForceRedraw();
}

void MvEditControl::SetMaxLength(int length) {
  if (length < 0) {
    VANTOR::DebugTrace("WARNING: An edit control's longest text cannot be shorter than empty\n");
    return;
  }
  maxLength = length;
  if (Length() <= maxLength) return;
  text = text.Left(maxLength);
  cursorPos = std::min(cursorPos, maxLength);
  firstVisible = std::min(firstVisible, cursorPos);
  RenderText();
}

void MvEditControl::SetBackColor(unsigned long color) {
  backColor = color;
  RenderText();
}

// --- Writing the text

unsigned int MvEditControl::WidthOf(int from, int to) const {
  if (!font) return 0;
  from = std::clamp(from, 0, Length());
  to = std::clamp(to, from, Length());
  const std::string part = text.str().substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
  return font->CalcWidth(part.c_str());
}

void MvEditControl::RenderText() {
  if (!initialized) return;
  DrawRect(RECT{0, 0, width, height}, backColor, backColor);
  ForceRedraw();
  if (!font) return;
  const int gap = Height() - font->Height();
  if (gap < 0) return;  // a font taller than the control writes nothing
  const int from = std::clamp(firstVisible, 0, Length());
  const MvString shown = font->OutText(text.c_str() + from, 0, static_cast<unsigned>(gap / 2), this);
  endVisible = firstVisible + shown.GetLength();
}

CPoint MvEditControl::CursorPoint() const {
  const int x = static_cast<int>(WidthOf(firstVisible, cursorPos));
  const int w = cursorOverlay.GetWidth();
  const int h = cursorOverlay.GetHeight();
  const int fontHeight = font ? font->Height() : 0;
  if (h <= w) return CPoint(x, (Height() + fontHeight) / 2 - h);  // an underline, at the text's foot
  return CPoint(x, (Height() - h) / 2);
}

// Never past the cursor: a cursor wider than the control stands at its left edge.
void MvEditControl::ScrollToCursor() {
  const int before = firstVisible;
  while (firstVisible < cursorPos && cursorOverlay.GetWidth() + CursorPoint().x > Width()) ++firstVisible;
  if (firstVisible != before) RenderText();
}

void MvEditControl::ScrollBackFromEnd() {
  firstVisible = endVisible;
  while (firstVisible > 0) {
    --firstVisible;
    if (WidthOf(firstVisible, endVisible) > static_cast<unsigned>(Width())) {
      ++firstVisible;
      break;
    }
  }
}

// --- Keys

void MvEditControl::ProcessKey(int key) {
  forceCursor = true;
  ForceRedraw();
  HandleKey(key);
}

void MvEditControl::DeleteAtCursor() {
  if (cursorPos >= endVisible || cursorPos >= Length()) return;  // only shown characters go
  text.Delete(cursorPos, 1);
  RenderText();
  ScrollToCursor();
}

void MvEditControl::HandleKey(int key) {
  switch (key) {
    case kKeyRight: {
      if (cursorPos >= Length()) return;
      if (cursorPos == endVisible - 1) {
        ++cursorPos;
        // Scrolled until one more character shows; never past the cursor, so that a render that
        // writes nothing cannot keep this going.
        const int end = endVisible;
        while (endVisible != Length() && endVisible <= end && firstVisible < cursorPos) {
          ++firstVisible;
          RenderText();
        }
      } else {
        ++cursorPos;
      }
      ScrollToCursor();
      return;
    }
    case kKeyLeft:
      if (cursorPos != firstVisible) {
        --cursorPos;
      } else if (firstVisible > 0) {
        --cursorPos;
        --firstVisible;
        RenderText();
      }
      return;
    case kKeyDelete:
      DeleteAtCursor();
      return;
    case kKeyHome:
      firstVisible = cursorPos = 0;
      RenderText();
      return;
    case kKeyEnd:
      cursorPos = endVisible = Length();
      ScrollBackFromEnd();
      RenderText();
      ScrollToCursor();
      return;
    case kKeyBackspace:
      if (cursorPos == 0) return;
      HandleKey(kKeyLeft);
      DeleteAtCursor();
      return;
    case kKeyInsert:
      overwrite = !overwrite;
      return;
    default:
      break;
  }
  // Codes above a byte are no character a font has (a font has 256 glyphs); their low byte is
  // another character.
  if (key < 0 || key > 0xFF) return;
  const char c = static_cast<char>(static_cast<unsigned char>(key));
  if (!font || !font->HasChar(c)) return;
  TypeCharacter(c);
}

void MvEditControl::TypeCharacter(char c) {
  if (Length() >= maxLength && (!overwrite || cursorPos >= maxLength)) {
    MessageBeep(0xFFFFFFFF);
    return;
  }
  const std::string& all = text.str();
  const std::size_t at = static_cast<std::size_t>(std::clamp(cursorPos, 0, Length()));
  std::string next = all.substr(0, at) + c;
  if (!overwrite) {
    next += all.substr(at);
  } else if (at < all.size()) {
    next += all.substr(at + 1);
  }
  text = next.c_str();
  RenderText();
  HandleKey(kKeyRight);
}

// --- Drawing

bool MvEditControl::NeedsRedraw() {
  if (MvOverlay::NeedsRedraw() || renderPending) return true;
  if (!enabled || !cursorOverlay.Defined()) return false;
  return forceCursor || GetTickCount() - blinkTick >= blinkInterval;
}

void MvEditControl::DrawToBack() {
  if (!initialized) return;
  bool rewrite = renderPending;
  renderPending = false;
  const bool cursorShown = enabled && cursorOverlay.Defined();
  if (cursorShown) {
    const bool due = TimeElapsed(blinkTick, blinkInterval);
    if (due || forceCursor) {
      rewrite = true;  // which also wipes the old cursor
      if (forceCursor) {
        forceCursor = false;
        cursorOn = true;
        blinkTick = GetTickCount();  // the blink starts again
      } else {
        cursorOn = !cursorOn;
      }
    }
  }
  // A rewrite marks the control for one more draw, so that a flipping display gets the new
  // picture into both of its buffers.
  if (rewrite) {
    RenderText();
    if (cursorShown && cursorOn) {
      const CPoint at = CursorPoint();
      const RECT whole = cursorOverlay.InternalRect();
      BltFast(cursorOverlay, at.x, at.y, &whole);
    }
  }
  MvOverlay::DrawToBack();
}

void MvEditControl::OnRestore(bool modeSwitch) {
  MvOverlay::OnRestore(modeSwitch);
  renderPending = true;
}

void MvEditControl::CursorBlock::OnRestore(bool modeSwitch) {
  MvOverlay::OnRestore(modeSwitch);
  Fill(owner_.cursorColor, owner_.cursorColor);
  owner_.renderPending = true;
  owner_.ForceRedraw();
}
