// MvDXListBox: a list of text lines in the scene. The box's own surface is its background (a
// picture, or two colours); the visible lines are written over it in one of three one-colour fonts
// (selectable, selected, unselectable entries), a picture may lie behind selected lines, and a
// scroll box shows the scroll position and can be dragged. One or several entries may be selected
// (several with the Ctrl key, when multiple selection is on). The game feeds it the mouse through
// HandleMouse and HandleWheel.
//
// A new list box is empty, not initialised (it draws nothing before an Init), selects one entry at
// a time, writes its first line at (0, 0) of the box, and has no background colours (a box of a
// given size is black until SetColor). It does not scroll with the world: its positions are screen
// positions. Until SetNumLinesVisible says otherwise, Init gives it as many lines as its height
// holds in the font (at least one).
#pragma once

#include <cstdint>

#include "vantor/base.h"
#include "vantor/font.h"
#include "vantor/overlay.h"

// One line of a list box.
struct LB_ENTRY {
  MvString text;
  bool selectable = true;
  bool selected = false;
};

class MvDXListBox : public MvOverlay {
 public:
  // The colour value that stands for "no colour set" (SetColor was never called).
  static constexpr unsigned long kNoColor = 0xFF000000;

  explicit MvDXListBox(int group = 480);
  ~MvDXListBox() override;

  // --- Making the box. Each Init makes the three fonts copies of font and initialises the box.
  // A blank background of width x height, painted with the colours of SetColor.
  void Init(unsigned int width, unsigned int height, const MvMonoFont& font);
  // The picture file as background (through the game's GraphicsFilename); a picture that cannot
  // be read gives a 0 x 0 box.
  void Init(const char* file, const MvMonoFont& font);
  // The look of source: its background, fonts, offsets, line pitch, colours, selection mode,
  // visible lines, selection graphic and scroll box (placed relative to the box: the next
  // SetScreenPos places it). Not its entries, scroll position or mouse state.
  void Init(const MvDXListBox& source);

  // --- Entries.
  // Appends a line; one that is selected but not selectable is refused (nothing happens). A
  // selected one joins the selection (others stay selected).
  void AppendString(MvString text, bool selected, bool selectable);
  // Removes every entry and scrolls to the top.
  void Clear();
  // The number of entries.
  unsigned int GetCount() const { return static_cast<unsigned>(entries.GetCount()); }
  // The first entry whose text is text (exact, case-sensitive); its index goes to index when not null.
  bool Contains(MvString text, unsigned int* index) const;
  // The entry's text; "INVALID_LB_ENTRY" when index is not that of an entry.
  MvString GetItemText(unsigned int index);

  // --- Selection.
  // Only the entry at index is selected (also an unselectable one); an index past the end clears
  // the selection.
  void SetSel(unsigned int index);
  // SetSel of the first entry whose text is text; false (nothing changes) when there is none.
  bool SelectItem(MvString text);
  // The indices of the selected entries, ascending.
  LIST<unsigned int> GetSelectedItems();
  // The index of the first selected entry; 0 also when none is selected (see the form below).
  unsigned int GetFirstSelectedItem() const;
  // The index of the first selected entry goes to index (when not null); false when none is
  // selected, and index is left alone.
  bool GetFirstSelectedItem(unsigned int* index) const;
  // GetItemText(GetFirstSelectedItem()).
  MvString GetFirstSelectedItemText();
  // Several entries may be selected, with the Ctrl key held while clicking (off: one at a time).
  void SetMultiSelect(bool on) { multiSelect = on; }
  bool GetMultiSelect() const { return multiSelect; }
  // The selection was changed by the mouse, SetSel or a selected AppendString since the last
  // ResetSelectionChanged.
  bool SelectionChanged() const { return selectionChanged; }
  void ResetSelectionChanged() { selectionChanged = false; }

  // --- Look.
  // The two colours of the background (first fills it, a different second frames it); a box of
  // a given size is painted at once.
  void SetColor(unsigned long first, unsigned long second);
  // The colours of the three fonts.
  void SetTextColor(unsigned long normal, unsigned long selected, unsigned long disabled);
  // The picture drawn behind each visible selected line, at alpha percent (0: opaque), at (x, y)
  // from the line's text position.
  void SetSelectionGraphic(const char* file, int alpha, int x, int y);
  // The scroll box's picture; it stands at screen x, from screen y top at the first scroll
  // position to bottom at the last, and is drawn only while there are more entries than lines.
  void SetScrollBox(const char* file, int x, int top, int bottom);
  // Where the first line's text stands inside the box; y is also the margin below the last line.
  void SetTextOffset(int x, int y);
  // How many lines the box shows. 0 is refused (a trace warning says so; nothing changes).
  void SetNumLinesVisible(unsigned int n);
  unsigned int GetNumLinesVisible() const { return visibleLines; }
  // Pixels from one line to the next: the box height less both margins, shared by the visible
  // lines, fixed the first time more than one line is visible; 0 until then.
  int GetLinePitch() const { return linePitch; }

  // --- Scrolling.
  // Later entries come into view by one line, while the last entry is not in view.
  void ScrollUp();
  // Earlier entries come into view by one line, while the first is not in view.
  void ScrollDown();
  // The first and last visible entries.
  unsigned int GetTopIndex() const { return topIndex; }
  unsigned int GetBottomIndex() const { return bottomIndex; }

  // --- The mouse, in screen coordinates. A press and a release over the box (not dragging the
  // scroll box) select the line under the cursor; a press on the scroll box drags it.
  void HandleMouse(int x, int y, bool down, bool unused);
  // A turn of the mouse wheel at (x, y), in the units of the platform's wheel message (120 a
  // notch, positive away from the user): over the box or its scroll box each notch scrolls one
  // line, away from the user towards the first entry. Parts of a notch add up.
  void HandleWheel(int x, int y, int delta);

  // --- The drawable object.
  // The background, the visible lines with the selection graphic behind selected ones, and the
  // scroll box while there is something to scroll.
  void DrawToBack() override;
  // Moves the box; the scroll box and its track move with it.
  void SetScreenPos(int x, int y) override;
  // Shows or hides the box with its fonts, selection graphic and scroll box; Show does nothing
  // before an Init.
  void Show() override;
  void Hide() override;

 private:
  // Rebuilt pixels: a box of a given size is painted again.
  void OnRestore(bool modeSwitch) override;

  void FillBackground();
  void UpdateBottom();
  void UpdateScrollBox();
  void SelectAt(int y);
  void ScrollToBoxY(int boxTop);
  // The entry's font: selected, else selectable, else not.
  MvMonoFont& FontOf(const LB_ENTRY& entry);
  // More entries than lines: there is something to scroll.
  bool Scrollable() const { return GetCount() > visibleLines; }
  // Init's common part: the fonts, and the lines the box holds when the game chose none.
  void TakeFont(const MvMonoFont& font);
  // The cursor is over the box, or over its scroll box when it has one.
  bool CursorOverBoxOrScrollBox();
  bool CursorOverScrollBox();

  MvOverlay selectionGraphic;
  MvOverlay scrollBox;
  MvMonoFont normalFont;
  MvMonoFont selectedFont;
  MvMonoFont disabledFont;
  bool boxInitialized = false;
  std::int32_t textOffsetX = 0;
  std::int32_t textOffsetY = 0;
  std::int32_t selOffsetX = 0;
  std::int32_t selOffsetY = 0;
  std::int32_t linePitch = 0;
  std::int32_t scrollX = 0;
  std::int32_t scrollTop = 0;
  std::int32_t scrollBottom = 0;
  std::uint32_t topIndex = 0;
  std::uint32_t bottomIndex = 0;
  std::uint32_t visibleLines = 1;
  bool wasDown = false;
  bool dragging = false;
  bool multiSelect = false;
  bool selectionChanged = false;
  unsigned long secondColor = kNoColor;
  unsigned long firstColor = kNoColor;
  LIST<LB_ENTRY> entries;

  bool linesChosen = false;  // SetNumLinesVisible was called, so Init keeps visibleLines
  int wheelRest = 0;         // wheel turn not yet a whole notch
};
