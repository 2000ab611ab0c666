// MvButton: a clickable picture. Its image is a tiled overlay of one column whose rows are the
// button's states; a registered button is known to the application, whose mouse handling presses,
// releases and clicks it and reports a click that counts as OnButton. A button plays a press sound
// and a highlight sound: its own, or the defaults every button shares.
//
// The rows of the sheet, by style (hl: highlighted):
//   push button:  up, down [, hl] [, disabled]
//   toggle:       up, down [, hl up, hl down] [, disabled]
// so a sheet has 2 rows, 1 more with highlight states (2 for a toggle button), 1 more with a
// disabled state, which is always the last row.
//
// A new button is enabled, plays sounds (the shared ones while it has none of its own), counts
// every click (no least interval between clicks), shows up and is a push button (style 0) that
// stays put when the world scrolls. Its first click and its first toggle count whenever they come.
#pragma once

#include <cstdint>

#include "vantor/base.h"
#include "vantor/tiled_overlay.h"

class MvWave;

class MvButton : public MvTiledOverlay {
 public:
  // Style bits.
  static constexpr unsigned long kHighlightStates = 1;  // the sheet has highlighted rows
  static constexpr unsigned long kDisabledState = 2;    // the sheet has a disabled row
  static constexpr unsigned long kToggleButton = 4;     // a click flips it down and up again

  // The rows a sheet of this style has (bits other than the three above are ignored).
  static int FrameCount(unsigned long style);

  // Not registered, without a picture; see the file's head for the starting values.
  explicit MvButton(int group = 480);
  // Leaves the application's button list, so that the list never holds a button that is gone.
  ~MvButton() override;

  // --- Sounds. None is owned; each must outlive its use (null: none).
  // The press and highlight sounds of every button without its own.
  static void SetGlobalSounds(MvWave* click, MvWave* highlight);
  // The button's own sounds, played instead of the shared ones.
  void SetSounds(MvWave* click, MvWave* highlight);
  // Whether the button plays sounds at all (on for a new button).
  void EnableSounds(bool on) { soundsOn = on; }
  bool SoundsEnabled() const { return soundsOn; }

  // --- The picture, each showing the up row. The button stays put when the world scrolls.
  // A sheet file of one column and FrameCount(style) rows, loaded with the alpha flag (see
  // MvSurface::CopyDIBToSurface).
  void Init(const char* file, bool useAlpha, unsigned long style);
  // Shares the sheet and grid of a tiled overlay of one column (one of more columns, or one without
  // a picture, is ignored). Leaves the scrolling as it is.
  void Init(const MvTiledOverlay& source, unsigned long style);
  // Shares the other button's sheet, grid and style (not its sounds, name or state).
  void Init(const MvButton& source);

  // --- Registration.
  // Shows the button and adds it to the application's button list, under name in the press trace
  // (null: its picture's name); its highlight follows the cursor at once. Then it joins the overlay
  // list.
  void RegisterButton(const char* name);
  // Takes the button out of the application's list (released first if it was held) and the overlay
  // list, and hides it.
  void UnregisterButton();

  // --- State.
  // Shows up (highlighted while the cursor is over a button with highlight states); a toggle
  // button is up after it.
  void Up();
  // Flips a toggle button down or up, at most once per interval milliseconds (a call sooner than
  // that since the last flip does nothing).
  void Toggle(unsigned int interval);
  // A toggle button is down.
  bool IsToggledDown() const { return toggleState == 1; }
  // Enabled, the button shows up; disabled it shows its disabled row (without one a toggle button
  // keeps its row and a push button shows up). A disabled button ignores the mouse.
  void Enable(bool on);
  bool IsEnabled() const { return enabled; }
  // The least time between two clicks of a push button that both count, in milliseconds (0: every
  // click counts). A toggle button counts every click.
  void SetClickInterval(unsigned int ms) { clickInterval = ms; }
  unsigned int ClickInterval() const { return clickInterval; }
  // The name the press trace shows.
  MvString ButtonName() const { return buttonName; }
  unsigned long Style() const { return style; }

  // --- What the application calls as the mouse moves, presses and releases.
  virtual void Press() { held = true; }
  virtual void Release() { held = false; }
  // The mouse was released over the enabled button: a toggle button flips, a push button shows up.
  // True when the click counts, and then the press sound plays; false for a push button's click
  // that came sooner than the click interval after the last one that counted.
  virtual bool Click();
  // The cursor may have moved onto (true) or off the button. Nothing while disabled. Moving onto a
  // push button with highlight states highlights it and plays the highlight sound once.
  virtual void UpdateHighlight(bool over);

 protected:
  // True, and tick becomes now, when at least ms milliseconds have passed since tick (the tick
  // count may wrap); else false and tick stays.
  static bool TimeElapsed(std::uint32_t& tick, unsigned int ms);
  // The row of the disabled state (the last of the sheet).
  unsigned int DisabledFrame() const { return static_cast<unsigned>(FrameCount(style) - 1); }

  MvWave* clickSound = nullptr;
  MvWave* highlightSound = nullptr;
  std::uint32_t lastClickTick;  // "long ago" at first, so that the first click counts
  bool enabled = true;
  bool soundsOn = true;
  bool held = false;
  std::uint32_t style = 0;
  std::uint32_t clickInterval = 0;
  MvString buttonName;
  std::uint32_t lastToggleTick;  // "long ago" at first, so that the first toggle counts
  std::int32_t toggleState = 0;  // 0 up, 1 down

 private:
  bool HasHighlight() const { return (style & kHighlightStates) != 0; }
  bool HasDisabled() const { return (style & kDisabledState) != 0; }
  bool IsToggle() const { return (style & kToggleButton) != 0; }
  // Plays the button's own sound, else the shared one, while sounds are on.
  void PlaySound(MvWave* own, MvWave* shared) const;
};
