// MvSlider: a carousel. A background picture with a window in which one of several items shows, and
// two click areas that slide the row of items one window width to the left or right. The items are
// the tiles of one picture (one column, one row per item), each held by a sprite of its own that is
// clipped to the window; a slide moves every item sprite one window width along a straight line in
// the slide time, by the tick count (the virtual clock in tests). The row wraps round: the item
// coming in is put beside the shown one first. The game passes left clicks to the slider and asks
// it whether the shown item changed.
//
// A new slider is registered (it joins the overlay list, as its item sprites do at birth), enabled,
// and stays in screen space: it does not scroll with the world. Its items take its scrolling
// switch when Init makes them, so a game that wants the slider in the world turns scrolling on
// before Init; each item then slides from where it stands in the world, and slides stay whole while
// the world scrolls. The slider is drawn behind its items as long as its group stays above theirs, 1.
#pragma once

#include <vector>

#include "vantor/overlay.h"

class MvSprite;

class MvSlider : public MvOverlay {
 public:
  // Rectangles relative to the slider's top-left corner.
  struct LAYOUT {
    RECT prevArea;  // a click in it brings the previous item into the window
    RECT nextArea;  // a click in it brings the next item into the window
    RECT window;    // where the shown item shows, clipped; its width is the step of a slide
  };

  // A slider without background or items, registered, enabled, not scrolling.
  explicit MvSlider(int group = 480);
  // Its item sprites are ended (through DeleteMe, so their backgrounds go back first).
  ~MvSlider() override;

  // --- Giving the slider its pictures; each replaces the items it had. The items file holds
  // count items one below the other; item 0 shows in the window, the others stand to its right.
  // A count below 1, or more items than the picture has rows of pixels (a picture that cannot be
  // read has none), gives a slider without items and a warning in the trace; it ignores clicks.
  void Init(const char* background, const char* itemsFile, int count, const LAYOUT& layout,
            unsigned long slideTime);
  // The background, layout and slide time of source (shared, not copied), with items of its own.
  void Init(const MvSlider& source, const char* itemsFile, int count);

  // --- What the game calls.
  // A click at p (screen coordinates) in the previous or the next area slides the row, when the
  // slider is enabled and shown and no slide is under way; anything else is ignored.
  void OnLeftClick(const CPoint& p);
  // The row moves left (the next item comes in) or right (the previous one), wrapping round.
  // Nothing with fewer than two items or while a slide is under way.
  void SlideNext();
  void SlidePrevious();
  // Item i shows in the window at once, the others in order to its right; a slide under way stops.
  // Counts as reported: Changed() is false afterwards. An index outside 0..count-1 is ignored.
  void SetIndex(int i);
  // While disabled the slider ignores clicks and, when shown, hides its items.
  void Enable(bool on);
  bool IsEnabled() const { return enabled; }
  // True once after a slide changed the shown item since the last call (or SetIndex); a slide
  // there and back counts as no change.
  bool Changed();
  // The item in the window (-1 without items), and how many there are.
  int GetIndex() const { return current; }
  int GetCount() const { return count; }
  // Some item is still moving.
  bool IsSliding() const;

  // --- The drawable object.
  // Shows the slider, and its items when it is enabled.
  void Show() override;
  // Hides the slider and its items.
  void Hide() override;
  // Moves the slider and its row; a slide under way ends at once, the shown item in the window.
  void SetScreenPos(int x, int y) override;
  // The items go to the same depth layer.
  void SetZPos(int z) override;

 protected:
  // A layout rectangle on the screen.
  CRect WindowRect(const RECT& r) const;
  // Where item (current + j) mod count stands at rest.
  void PlaceRow();
  void StopItems();
  void ClearItems();
  void CreateItems(const char* itemsFile);
  // Moves the row one step: direction +1 brings the next item in, -1 the previous.
  void Slide(int direction);

  unsigned long slideTime = 0;
  LAYOUT layout{};
  bool changed = false;
  bool enabled = true;
  int current = -1;
  int reported = -1;
  int count = 0;
  std::vector<MvSprite*> items;  // owned
};
