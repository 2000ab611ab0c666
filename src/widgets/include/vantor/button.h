// MvButton: a clickable picture registered with the application, whose mouse handling presses,
// releases and clicks it. This is the part the application drives; the picture and its states
// build on the tiled overlay.
#pragma once

#include "vantor/base.h"

class MvButton {
 public:
  MvButton() = default;
  virtual ~MvButton() = default;
  MvButton(const MvButton&) = delete;
  MvButton& operator=(const MvButton&) = delete;

  // Joins the application's button list (name: what the press trace shows) or leaves it.
  void RegisterButton(const char* name);
  void UnregisterButton();

  // What the application calls as the mouse moves, presses and releases.
  virtual void Press() { held = true; }
  virtual void Release() { held = false; }
  // The mouse was released over the enabled button; true when the click counts.
  virtual bool Click() { return true; }
  // The cursor may have moved onto (true) or off the button.
  virtual void UpdateHighlight(bool over) { (void)over; }
  // The cursor is over the button's picture.
  virtual bool IntersectsCursor(bool exact) const {
    (void)exact;
    return false;
  }
  bool IsEnabled() const { return enabled; }
  void Enable(bool on) { enabled = on; }
  MvString ButtonName() const { return buttonName; }

 protected:
  bool enabled = true;
  bool held = false;
  MvString buttonName;
};
