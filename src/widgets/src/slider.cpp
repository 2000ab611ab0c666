// MvSlider: the carousel's items, their row at rest, the slides and the clicks that start them.
#include "vantor/slider.h"

#include "vantor/sprite.h"
#include "vantor/trace.h"

namespace {

// An item of the row: a sprite in group 1 with background buffers, which can tell whether it is
// still on its way.
class SliderItem : public MvSprite {
 public:
  SliderItem() : MvSprite(1, true) {}
  bool IsMoving() const { return (trajectory && trajectory->IsActive()) || xVel != 0 || yVel != 0; }
};

bool Contains(const CRect& r, const CPoint& p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

int WidthOf(const RECT& r) { return r.right - r.left; }

}  // namespace

MvSlider::MvSlider(int group) : MvOverlay(group) {
  EnableScrolling(false);
  RegisterThis();
}

MvSlider::~MvSlider() { ClearItems(); }

void MvSlider::Init(const char* background, const char* itemsFile, int itemCount, const LAYOUT& l,
                    unsigned long ms) {
  ClearItems();
  layout = l;
  slideTime = ms;
  MvOverlay::Init(background, true, false);
  count = itemCount;
  CreateItems(itemsFile);
}

void MvSlider::Init(const MvSlider& source, const char* itemsFile, int itemCount) {
  ClearItems();
  layout = source.layout;
  slideTime = source.slideTime;
  MvOverlay::Init(source);
  count = itemCount;
  CreateItems(itemsFile);
}

CRect MvSlider::WindowRect(const RECT& r) const {
  const int x = ScreenX(), y = ScreenY();
  return CRect(r.left + x, r.top + y, r.right + x, r.bottom + y);
}

void MvSlider::ClearItems() {
  // An item may still be on screen: its background goes back before the frame cycle ends it.
  for (MvSprite* item : items) item->DeleteMe();
  items.clear();
  current = -1;
  count = 0;
}

void MvSlider::CreateItems(const char* itemsFile) {
  const int wanted = count;
  count = 0;
  if (wanted < 1) {
    VANTOR::DebugTrace("WARNING: Slider without items: count %d\n", wanted);
    return;
  }
  const CRect window = WindowRect(layout.window);
  auto* first = new SliderItem;
  first->EnableScrolling(scrollingEnabled);
  first->Init(itemsFile, false, 1, wanted, wanted);
  // Rows of no pixels would be items nobody sees; a count that large is a mistake, not a row.
  if (first->GetHeight() < 1) {
    VANTOR::DebugTrace("WARNING: Slider items %s: %d items do not fit the picture\n", itemsFile ? itemsFile : "(none)",
                       wanted);
    first->DeleteMe();
    return;
  }
  items.reserve(static_cast<std::size_t>(wanted));
  items.push_back(first);
  for (int i = 1; i < wanted; ++i) {
    auto* item = new SliderItem;
    item->EnableScrolling(scrollingEnabled);
    item->Init(*first, false);
    items.push_back(item);
  }
  count = wanted;
  for (int i = 0; i < count; ++i) {
    MvSprite* item = items[static_cast<std::size_t>(i)];
    item->SetZPos(GetZPos());
    item->SetCurrentImage(static_cast<unsigned int>(i));
    item->ClipRegion().AddTail(MvRect(window));
  }
  current = reported = 0;
  changed = false;
  PlaceRow();
  if (!IsVisible() || !enabled) {
    for (MvSprite* item : items) item->Hide();
  }
}

void MvSlider::PlaceRow() {
  const CRect window = WindowRect(layout.window);
  for (int j = 0; j < count; ++j) {
    MvSprite* item = items[static_cast<std::size_t>((current + j) % count)];
    item->SetScreenPos(window.left + j * window.Width(), window.top);
  }
}

bool MvSlider::IsSliding() const {
  for (const MvSprite* item : items) {
    if (static_cast<const SliderItem*>(item)->IsMoving()) return true;
  }
  return false;
}

void MvSlider::StopItems() {
  for (MvSprite* item : items) item->StopMoving();
}

void MvSlider::Slide(int direction) {
  if (count < 2 || IsSliding()) return;
  const int width = WidthOf(layout.window);
  const int next = (current + count + direction) % count;
  const MvSprite* shown = items[static_cast<std::size_t>(current)];
  MvSprite* coming = items[static_cast<std::size_t>(next)];
  const int x = shown->ScreenX() + direction * width;
  if (coming->ScreenX() != x) coming->SetScreenPos(x, shown->ScreenY());
  // Each item moves from where it stands in the world, so a scrolled world slides the same.
  for (MvSprite* item : items) item->MoveTo(item->WorldX() - direction * width, item->WorldY(), slideTime);
  current = next;
  changed = current != reported;
}

void MvSlider::SlideNext() { Slide(1); }
void MvSlider::SlidePrevious() { Slide(-1); }

void MvSlider::OnLeftClick(const CPoint& p) {
  if (!enabled || !IsVisible()) return;
  if (Contains(WindowRect(layout.prevArea), p)) {
    SlidePrevious();
  } else if (Contains(WindowRect(layout.nextArea), p)) {
    SlideNext();
  }
}

void MvSlider::SetIndex(int i) {
  if (i < 0 || i >= count) return;
  // A slide under way would carry the row off the places given here.
  StopItems();
  current = reported = i;
  changed = false;
  PlaceRow();
}

void MvSlider::Enable(bool on) {
  enabled = on;
  if (!IsVisible()) return;
  for (MvSprite* item : items) {
    if (on) {
      item->Show();
    } else {
      item->Hide();
    }
  }
}

bool MvSlider::Changed() {
  reported = current;
  const bool was = changed;
  changed = false;
  return was;
}

void MvSlider::Show() {
  MvOverlay::Show();
  Enable(enabled);
}

void MvSlider::Hide() {
  MvOverlay::Hide();
  for (MvSprite* item : items) item->Hide();
}

void MvSlider::SetScreenPos(int x, int y) {
  const int oldX = ScreenX(), oldY = ScreenY();
  MvOverlay::SetScreenPos(x, y);
  // Where the slider really went (a wrapping world may have moved it on).
  const int dx = ScreenX() - oldX, dy = ScreenY() - oldY;
  const MvRect window(WindowRect(layout.window));
  for (MvSprite* item : items) {
    item->ClipRegion().RemoveAll();
    item->ClipRegion().AddTail(window);
  }
  if (IsSliding()) {
    // The moves aim at the old place: the slide ends here, with the item it was bringing in shown.
    StopItems();
    PlaceRow();
    return;
  }
  for (MvSprite* item : items) item->SetScreenPos(item->ScreenX() + dx, item->ScreenY() + dy);
}

void MvSlider::SetZPos(int z) {
  MvOverlay::SetZPos(z);
  for (MvSprite* item : items) item->SetZPos(GetZPos());
}
