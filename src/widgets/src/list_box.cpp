// MvDXListBox: entries, selection, the line pitch, scrolling by calls, by the scroll box and by the
// wheel, and drawing the visible lines over the background.
#include "vantor/list_box.h"

#include <algorithm>
#include <cstdlib>

#include "vantor/game_hooks.h"
#include "vantor/kernel.h"
#include "vantor/kernel_state.h"
#include "vantor/trace.h"

namespace {

// Shared by every list box: only one scroll box is dragged at a time.
struct ListBoxState {
  // The offset keeps the scroll box from jumping to the cursor when it is grabbed. With its top at
  // 100 and the cursor at 110 the offset is -10, so a cursor moved to 150 puts the top at 140.
  int dragOffset = 0;  // the scroll box's top less the cursor y when the drag began
};

ListBoxState& Shared() { return VANTOR::RoomState<ListBoxState>(); }

// Windows reports one notch of a wheel as 120; a finer wheel sends smaller steps, which
// HandleWheel adds up.
constexpr int kWheelNotch = 120;

// The Ctrl key as the application sees it; no key is down without a game.
bool CtrlDown() {
  VANTOR::GameHooks* game = VANTOR::Kernel().pGame;
  // The key code goes into the upper 16 bits: VK_CONTROL, 0x11, is asked for as 0x110000.
  return game && game->IsKeyDown(static_cast<unsigned>(VK_CONTROL) << 16);
}

}  // namespace

MvDXListBox::MvDXListBox(int group) : MvOverlay(group) {
  // A widget stands where the game put it on the screen, whatever the world does.
  EnableScrolling(false);
  // Both parts are placed by screen coordinates worked out from the box, so they must stay out of
  // the world's scrolling as the box does.
  selectionGraphic.EnableScrolling(false);
  scrollBox.EnableScrolling(false);
}

MvDXListBox::~MvDXListBox() = default;

// --- Making the box

void MvDXListBox::TakeFont(const MvMonoFont& font) {
  // Three copies of one font, so that SetTextColor can give each state of an entry its own colour.
  normalFont = font;
  selectedFont = font;
  disabledFont = font;
  // A line count set by SetNumLinesVisible or taken from another box outlasts a new font.
  // Otherwise as many whole lines as fit are shown: a height of 200 with a text offset of 10
  // leaves 180, which holds 11 lines of a font 16 high. The count never falls below 1, because
  // UpdateBottom divides by it.
  if (linesChosen) return;
  const int room = height - 2 * textOffsetY;
  const int lineHeight = font.Height();
  visibleLines = lineHeight > 0 && room >= lineHeight ? static_cast<unsigned>(room / lineHeight) : 1;
}

void MvDXListBox::Init(unsigned int w, unsigned int h, const MvMonoFont& font) {
  MvOverlay::Init(w, h, true);
  TakeFont(font);
  FillBackground();
  boxInitialized = true;
  ForceRedraw();
}

void MvDXListBox::Init(const char* file, const MvMonoFont& font) {
  MvOverlay::Init(file, false, false);
  TakeFont(font);
  boxInitialized = true;
  ForceRedraw();
}

void MvDXListBox::Init(const MvDXListBox& source) {
  if (&source == this) return;
  MvOverlay::Init(static_cast<const MvOverlay&>(source));
  normalFont = source.normalFont;
  selectedFont = source.selectedFont;
  disabledFont = source.disabledFont;
  textOffsetX = source.textOffsetX;
  textOffsetY = source.textOffsetY;
  selOffsetX = source.selOffsetX;
  selOffsetY = source.selOffsetY;
  linePitch = source.linePitch;
  firstColor = source.firstColor;
  secondColor = source.secondColor;
  multiSelect = source.multiSelect;
  visibleLines = source.visibleLines;
  linesChosen = true;
  // The track is held in screen coordinates. Taking off the source's position leaves it relative
  // to the box's corner, and a later SetScreenPos shifts it along with the box.
  scrollX = source.scrollX - source.ScreenX();
  scrollTop = source.scrollTop - source.ScreenY();
  scrollBottom = source.scrollBottom - source.ScreenY();
  if (source.selectionGraphic.IsInitialized()) selectionGraphic.Init(source.selectionGraphic);
  if (source.scrollBox.IsInitialized()) {
    scrollBox.Init(source.scrollBox);
    scrollBox.SetScreenPos(scrollX, scrollTop);
  }
  boxInitialized = true;
  ForceRedraw();
}

// --- Entries

void MvDXListBox::AppendString(MvString text, bool selected, bool selectable) {
  // An entry that is to be selected but cannot be is dropped whole; nothing is added to the list.
  if (selected && !selectable) return;
  LB_ENTRY entry;
  entry.text = text;
  entry.selectable = selectable;
  entry.selected = selected;
  entries.AddTail(entry);
  if (selected) selectionChanged = true;
  UpdateBottom();
  UpdateScrollBox();
  ForceRedraw();
}

void MvDXListBox::Clear() {
  entries.RemoveAll();
  // UpdateBottom returns at once for an empty list, so both indices have to be put back here.
  topIndex = bottomIndex = 0;
  UpdateScrollBox();
  ForceRedraw();
}

// Finds the first entry with this text. The index may be null, and it is left untouched when there
// is no match, so the caller has to look at the result first.
bool MvDXListBox::Contains(MvString text, unsigned int* index) const {
  unsigned i = 0;
  for (const LB_ENTRY& e : entries) {
    if (e.text == text) {
      if (index) *index = i;
      return true;
    }
    ++i;
  }
  return false;
}

MvString MvDXListBox::GetItemText(unsigned int index) {
  // An index past the end yields this marker text instead of an entry; with an empty list that
  // holds for index 0 too.
  if (index >= GetCount()) return MvString("INVALID_LB_ENTRY");
  return entries.GetAt(entries.FindIndex(static_cast<int>(index))).text;
}

// --- Selection

void MvDXListBox::SetSel(unsigned int index) {
  unsigned i = 0;
  // One pass both selects and deselects, so an index past the end leaves nothing selected. Whether
  // the entry is selectable is not asked here, unlike in SelectAt.
  for (LB_ENTRY& e : entries) e.selected = (i++ == index);
  selectionChanged = true;
  ForceRedraw();
}

bool MvDXListBox::SelectItem(MvString text) {
  unsigned index = 0;
  if (!Contains(text, &index)) return false;
  SetSel(index);
  return true;
}

LIST<unsigned int> MvDXListBox::GetSelectedItems() {
  LIST<unsigned int> selected;
  unsigned i = 0;
  for (const LB_ENTRY& e : entries) {
    if (e.selected) selected.AddTail(i);
    ++i;
  }
  return selected;
}

bool MvDXListBox::GetFirstSelectedItem(unsigned int* index) const {
  unsigned i = 0;
  for (const LB_ENTRY& e : entries) {
    if (e.selected) {
      if (index) *index = i;
      return true;
    }
    ++i;
  }
  return false;
}

unsigned int MvDXListBox::GetFirstSelectedItem() const {
  unsigned index = 0;
  // 0 stands for the first entry as well as for no selection; the overload with a pointer tells
  // the two apart.
  return GetFirstSelectedItem(&index) ? index : 0;
}

MvString MvDXListBox::GetFirstSelectedItemText() { return GetItemText(GetFirstSelectedItem()); }

// --- Look

void MvDXListBox::FillBackground() { DrawRect(InternalRect(), firstColor, secondColor); }

void MvDXListBox::SetColor(unsigned long first, unsigned long second) {
  firstColor = first;
  secondColor = second;
  // Before Init there is no surface to fill; the colours are kept, and the Init that takes a width
  // and height paints with them.
  if (!boxInitialized) return;
  FillBackground();
  ForceRedraw();
}

void MvDXListBox::SetTextColor(unsigned long normal, unsigned long selected, unsigned long disabled) {
  normalFont.SetColor(normal);
  selectedFont.SetColor(selected);
  disabledFont.SetColor(disabled);
  ForceRedraw();
}

void MvDXListBox::SetSelectionGraphic(const char* file, int alpha, int x, int y) {
  selectionGraphic.Init(file, false, false);
  selectionGraphic.SetAlpha(alpha);
  selOffsetX = x;
  selOffsetY = y;
  ForceRedraw();
}

// Both top and bottom are places for the scroll box's upper edge, in screen coordinates: the one
// at the first scroll position, the other at the last.
void MvDXListBox::SetScrollBox(const char* file, int x, int top, int bottom) {
  scrollBox.Init(file, false, false);
  scrollX = x;
  scrollTop = top;
  scrollBottom = bottom;
  UpdateScrollBox();
  ForceRedraw();
}

void MvDXListBox::SetTextOffset(int x, int y) {
  textOffsetX = x;
  textOffsetY = y;
  ForceRedraw();
}

// Every line count divides the box height, so none may be 0.
void MvDXListBox::SetNumLinesVisible(unsigned int n) {
  if (n == 0) {
    VANTOR::DebugTrace("WARNING: A list box shows at least one line; the count 0 is ignored\n");
    return;
  }
  visibleLines = n;
  linesChosen = true;
  UpdateBottom();
  UpdateScrollBox();
  ForceRedraw();
}

// The pitch is the box's height less both margins, shared by the lines, worked out once.
void MvDXListBox::UpdateBottom() {
  if (entries.IsEmpty()) return;
  // The last line shown, cut at the end of the list: with 10 entries, 4 lines and topIndex 3 it is
  // 6.
  bottomIndex = std::min(topIndex + visibleLines - 1, GetCount() - 1);
  // The pitch waits until a second line shows, since a single line stands at the text offset
  // whatever the pitch. A height of 200, an offset of 10 and 9 lines give 180 / 9 = 20.
  if (bottomIndex == topIndex || linePitch > 0) return;
  linePitch = (InternalRect().bottom - 2 * textOffsetY) / static_cast<std::int32_t>(visibleLines);
}

// Worked in 64 bits with signs, so that a track set upside down places the box on it and no
// product wraps.
void MvDXListBox::UpdateScrollBox() {
  long long y = scrollTop;
  if (Scrollable()) {
    // The range is the highest topIndex. With 30 entries, 10 lines and a track from 100 to 300 it
    // is 20, so topIndex 5 puts the box at 100 + 200 * 5 / 20 = 150. ScrollToBoxY uses the same
    // formula the other way round, so the two must change together.
    const long long range = static_cast<long long>(GetCount()) - visibleLines;
    y += (static_cast<long long>(scrollBottom) - scrollTop) * topIndex / range;
  }
  scrollBox.SetScreenPos(scrollX, static_cast<int>(y));
}

// --- Scrolling

void MvDXListBox::ScrollUp() {
  // Moves towards the end of the list: the text goes up. The signed comparison matters for a short
  // list, where 3 entries less 10 lines is -7 and must not wrap to a huge number.
  if (static_cast<long long>(topIndex) < static_cast<long long>(GetCount()) - visibleLines) {
    ++topIndex;
    UpdateBottom();
  }
  UpdateScrollBox();
  ForceRedraw();
}

void MvDXListBox::ScrollDown() {
  if (topIndex > 0) {
    --topIndex;
    UpdateBottom();
  }
  UpdateScrollBox();
  ForceRedraw();
}

// The scroll box's top is compared with the tops it takes at each scroll position, so that a box
// held still keeps the list still.
void MvDXListBox::ScrollToBoxY(int boxTop) {
  if (!Scrollable()) return;
  const long long range = static_cast<long long>(GetCount()) - visibleLines;
  const long long track = static_cast<long long>(scrollBottom) - scrollTop;
  long long best = 0;
  long long bestDistance = -1;
  for (long long i = 0; i <= range; ++i) {
    // On a track 100 long with a range of 4 the tops lie at 0, 25, 50, 75 and 100; a box 40 down
    // is nearest to 50, so topIndex becomes 2. Of two equally near positions the earlier one wins.
    const long long d = std::llabs(static_cast<long long>(boxTop) - scrollTop - track * i / range);
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  topIndex = static_cast<std::uint32_t>(best);
  UpdateBottom();
}

// --- The mouse

bool MvDXListBox::CursorOverScrollBox() { return scrollBox.IsInitialized() && scrollBox.IntersectsCursor(true); }

bool MvDXListBox::CursorOverBoxOrScrollBox() { return IntersectsCursor(true) || CursorOverScrollBox(); }

// A selection is made on release, not on press: wasDown notes that the button was down over the
// box, and letting go over it selects the line there. If the press took hold of the scroll box,
// the release only ends the drag. A button already held when the cursor arrives counts as pressed
// there.
void MvDXListBox::HandleMouse(int x, int y, bool down, bool unused) {
  (void)x;
  (void)unused;
  if (entries.IsEmpty()) return;
  if (!down) {
    if (wasDown && !dragging && IntersectsCursor(true)) {
      SelectAt(y);
      selectionChanged = true;
    }
    wasDown = false;
    dragging = false;
    return;
  }
  if (dragging) {
    // Held to the track, so that a drag past its end shows the first or the last entries.
    const int newY = std::clamp(Shared().dragOffset + y, std::min(scrollTop, scrollBottom),
                                std::max(scrollTop, scrollBottom));
    if (Scrollable()) {
      // Only y follows the cursor. The box stays where the hand holds it, between two scroll
      // positions if need be, as ScrollToBoxY changes topIndex without placing the box again.
      scrollBox.SetScreenPos(scrollBox.ScreenX(), newY);
      ScrollToBoxY(newY);
      ForceRedraw();
    }
    return;
  }
  if (!CursorOverBoxOrScrollBox()) return;
  if (!wasDown) {
    wasDown = true;
    if (CursorOverScrollBox()) {
      Shared().dragOffset = scrollBox.ScreenY() - y;
      dragging = true;
    }
  }
}

void MvDXListBox::HandleWheel(int x, int y, int delta) {
  // A drag sets topIndex from the scroll box, so the wheel must not change it meanwhile.
  if (dragging) return;
  const CPoint at(x, y);
  const bool overScrollBox = scrollBox.IsInitialized() && scrollBox.IsVisible() && scrollBox.ScreenRect().PtInRect(at);
  if (!boxInitialized || !visible || !(ScreenRect().PtInRect(at) || overScrollBox)) return;
  const long long turn = static_cast<long long>(wheelRest) + delta;
  const long long notches = turn / kWheelNotch;
  // The part of a notch left over is kept with its sign for the next call: two turns of 80 give no
  // step and a rest of 80, then one step and a rest of 40.
  wheelRest = static_cast<int>(turn % kWheelNotch);
  // As many steps as there are entries cross the whole list, so a huge delta costs no more than
  // that.
  for (long long n = 0; n < std::min<long long>(std::llabs(notches), GetCount()); ++n) {
    if (notches > 0) {
      ScrollDown();
    } else {
      ScrollUp();
    }
  }
}

void MvDXListBox::SelectAt(int y) {
  const bool ctrl = multiSelect && CtrlDown();
  bool hit = false;
  LB_ENTRY* previous = nullptr;
  unsigned i = 0;
  // The loop runs on after a hit, because without Ctrl the entries further down still have to lose
  // their selection.
  for (LB_ENTRY& e : entries) {
    const unsigned index = i++;
    if (!ctrl) {
      if (e.selected) previous = &e;
      e.selected = false;
    }
    if (index < topIndex || hit || index > bottomIndex) continue;
    const int top = ScreenY() + static_cast<int>(index - topIndex) * linePitch + textOffsetY;
    // The lower edge counts as part of the line, so lines set as close as the font's height share
    // a row of pixels. With height and pitch 16 and a first top of 100, y 116 lies in both lines;
    // hit gives it to the upper one.
    if (y < top || y > top + FontOf(e).Height() || !e.selectable) continue;
    e.selected = multiSelect && ctrl ? !e.selected : true;
    hit = true;
  }
  // A click beside the entries keeps the one selection there was.
  if (!multiSelect && !hit && previous) previous->selected = true;
  ForceRedraw();
}

// --- Drawing

MvMonoFont& MvDXListBox::FontOf(const LB_ENTRY& entry) {
  // Selected comes before disabled, so an unselectable entry picked through SetSel is drawn in the
  // selected font.
  if (entry.selected) return selectedFont;
  return entry.selectable ? normalFont : disabledFont;
}

// Painted from back to front: background, then for each line the selection graphic under its text,
// the scroll box last. SelectAt works out the tops of the lines by the same formula, so a change
// to one needs the other, or clicks miss the lines seen.
void MvDXListBox::DrawToBack() {
  if (!boxInitialized || !visible) return;
  MvOverlay::DrawToBack();
  const int x = ScreenX() + textOffsetX;
  // Lines are cut at the box's right and bottom, so that nothing is drawn where the box does not
  // draw its background again.
  const RECT clip = ScreenRect();
  unsigned i = 0;
  for (const LB_ENTRY& e : entries) {
    const unsigned index = i++;
    if (index < topIndex) continue;
    if (index > bottomIndex) break;
    MvMonoFont& font = FontOf(e);
    const int y = ScreenY() + textOffsetY + static_cast<int>(index - topIndex) * linePitch;
    if (e.selected && selectionGraphic.IsInitialized()) {
      selectionGraphic.SetScreenPos(x + selOffsetX, y + selOffsetY);
      selectionGraphic.DrawToBack();
    }
    font.SetClipRect(clip);
    font.OutText(e.text, static_cast<unsigned>(x), static_cast<unsigned>(y), nullptr);
  }
  if (scrollBox.IsInitialized() && Scrollable()) scrollBox.DrawToBack();
}

void MvDXListBox::SetScreenPos(int x, int y) {
  // The distances must be taken before the base class changes the position. A move from (100, 50)
  // to (120, 80) shifts a track of 60 to 200 to 90 to 230. The selection graphic needs no move, as
  // DrawToBack places it for each selected line.
  const int dx = x - ScreenX();
  const int dy = y - ScreenY();
  MvOverlay::SetScreenPos(x, y);
  scrollBox.SetScreenPos(scrollBox.ScreenX() + dx, scrollBox.ScreenY() + dy);
  scrollX += dx;
  scrollTop += dy;
  scrollBottom += dy;
}

// --- Show, hide, restore

void MvDXListBox::Show() {
  if (!boxInitialized) return;
  MvOverlay::Show();
  for (MvMonoFont* f : {&normalFont, &selectedFont, &disabledFont}) {
    // The qualified call runs MvSurface's own Show, whatever the font class overrides.
    if (f->Defined()) f->MvSurface::Show();
  }
  if (scrollBox.IsInitialized()) scrollBox.Show();
  if (selectionGraphic.IsInitialized()) selectionGraphic.Show();
}

void MvDXListBox::Hide() {
  MvOverlay::Hide();
  for (MvMonoFont* f : {&normalFont, &selectedFont, &disabledFont}) {
    if (f->Defined()) f->MvSurface::Hide();
  }
  if (scrollBox.IsInitialized()) scrollBox.Hide();
  if (selectionGraphic.IsInitialized()) selectionGraphic.Hide();
}

void MvDXListBox::OnRestore(bool modeSwitch) {
  MvOverlay::OnRestore(modeSwitch);
  // The fill paints over the surface, so it has to come after the base class has restored it.
  if (boxInitialized && secondColor != kNoColor) FillBackground();
}
