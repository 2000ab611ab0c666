// What the engine and its surfaces share: the screen's size and format, the window frames go to,
// the display-mode generation that tells surfaces they were lost, and the registry of live
// surfaces. Surfaces hold it through a shared pointer because they may outlive the engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_set>

#include "vantor/platform.h"
#include "vantor/win32.h"

namespace plane {

class PlaneSurface;

struct Display {
  bool alive = true;  // false once the engine is released
  bool initialized = false;
  int width = 0;
  int height = 0;
  vt::PixelFormat format = vt::PixelFormat::XRGB8888;
  bool windowed = true;
  HWND window = nullptr;

  // Bumped on every display-mode change seen; a surface made in an older generation is lost.
  unsigned generation = 0;
  struct Mode {
    DWORD width = 0, height = 0, bits = 0;
    bool operator==(const Mode&) const = default;
  } lastMode;

  std::unordered_set<PlaneSurface*> surfaces;

  // Reads the current display mode and starts a new generation when it differs from the last.
  void PollMode();
  // Starts a new generation unconditionally (the engine changed the mode itself).
  void ModeChanged();
  std::size_t BytesInUse() const;
};

using DisplayPtr = std::shared_ptr<Display>;

}  // namespace plane
