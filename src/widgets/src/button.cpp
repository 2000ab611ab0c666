// MvButton: the button's sheet and rows, its states as the application's mouse handling drives
// them, its sounds, and how it joins and leaves the application's button list.
#include "vantor/button.h"

#include "vantor/kernel_internal.h"
#include "vantor/kernel_state.h"
#include "vantor/mvwave.h"
#include "vantor/win32.h"

namespace {

// The sounds of every button without its own.
struct SharedSounds {
  MvWave* click = nullptr;
  MvWave* highlight = nullptr;
};

SharedSounds& Shared() { return VANTOR::RoomState<SharedSounds>(); }

// Half the tick counter's range back: every interval a game gives has passed since then.
constexpr std::uint32_t kLongAgo = 0x80000000u;

// The rows of the sheet.
constexpr unsigned int kUpFrame = 0;
constexpr unsigned int kDownFrame = 1;
constexpr unsigned int kHighlightFrame = 2;      // a push button's, and a toggle button's up
constexpr unsigned int kHighlightDownFrame = 3;  // a toggle button's

}  // namespace

int MvButton::FrameCount(unsigned long style) {
  const bool highlight = (style & kHighlightStates) != 0;
  return 2 + (highlight ? 1 : 0) + (highlight && (style & kToggleButton) ? 1 : 0) +
         ((style & kDisabledState) ? 1 : 0);
}

MvButton::MvButton(int group)
    : MvTiledOverlay(group), lastClickTick(GetTickCount() - kLongAgo), lastToggleTick(lastClickTick) {
  EnableScrolling(false);
}

MvButton::~MvButton() { VANTOR::RegisterButton(this, false); }

// --- Sounds

void MvButton::SetGlobalSounds(MvWave* click, MvWave* highlight) {
  Shared().click = click;
  Shared().highlight = highlight;
}

void MvButton::SetSounds(MvWave* click, MvWave* highlight) {
  clickSound = click;
  highlightSound = highlight;
}

void MvButton::PlaySound(MvWave* own, MvWave* shared) const {
  if (!soundsOn) return;
  if (MvWave* wave = own ? own : shared) wave->Play(0, 0, 0);
}

// --- The picture

void MvButton::Init(const char* file, bool useAlpha, unsigned long newStyle) {
  style = static_cast<std::uint32_t>(newStyle);
  const int frames = FrameCount(newStyle);
  MvTiledOverlay::Init(file, useAlpha, 1, frames, frames);
  EnableScrolling(false);
}

void MvButton::Init(const MvTiledOverlay& source, unsigned long newStyle) {
  // A tile as wide as the sheet: one column.
  if (!source.IsInitialized() || source.GetWidth() != source.Width()) return;
  style = static_cast<std::uint32_t>(newStyle);
  MvTiledOverlay::Init(source);
}

void MvButton::Init(const MvButton& source) {
  style = source.style;
  MvTiledOverlay::Init(source);
  EnableScrolling(false);
}

// --- Registration

void MvButton::RegisterButton(const char* name) {
  buttonName = name ? MvString(name) : Name();
  Show();
  VANTOR::RegisterButton(this, true);
  RegisterThis();
}

void MvButton::UnregisterButton() {
  VANTOR::RegisterButton(this, false);
  UnregisterThis();
  Hide();
}

// --- State

bool MvButton::TimeElapsed(std::uint32_t& tick, unsigned int ms) {
  const std::uint32_t now = GetTickCount();
  if (now - tick < ms) return false;
  tick = now;
  return true;
}

void MvButton::Up() {
  SetCurrentImage(HasHighlight() && IntersectsCursor(true) ? kHighlightFrame : kUpFrame);
  toggleState = 0;
}

void MvButton::Toggle(unsigned int interval) {
  if (!TimeElapsed(lastToggleTick, interval)) return;
  if (toggleState == 0) {
    SetCurrentImage(kDownFrame);
    toggleState = 1;
  } else if (toggleState == 1) {
    Up();
  }
}

void MvButton::Enable(bool on) {
  enabled = on;
  if (HasDisabled()) {
    if (on) {
      Up();
    } else {
      SetCurrentImage(DisabledFrame());
    }
  } else if (!IsToggle()) {
    Up();
  }
}

bool MvButton::Click() {
  if (IsToggle()) {
    Toggle(0);
  } else {
    Up();
    if (!TimeElapsed(lastClickTick, clickInterval)) return false;
  }
  PlaySound(clickSound, Shared().click);
  return true;
}

void MvButton::UpdateHighlight(bool over) {
  if (!enabled) return;
  if (IsToggle()) {
    if (!HasHighlight()) return;
    if (toggleState == 1) {
      SetCurrentImage(over ? kHighlightDownFrame : kDownFrame);
    } else {
      SetCurrentImage(over ? kHighlightFrame : kUpFrame);
    }
  } else if (held) {
    SetCurrentImage(over ? kDownFrame : kUpFrame);
  } else if (!over) {
    Up();
  } else if (HasHighlight() && SetCurrentImage(kHighlightFrame)) {
    // The button's own sound plays also while no shared one is set.
    PlaySound(highlightSound, Shared().highlight);
  }
}
