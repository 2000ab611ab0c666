// Scripted input for unattended runs on the headless desktop. The steps go through the desktop's
// own input path, so the game hears them exactly as it hears a player: queued messages that the
// kernel's main loop hands to the hooks before the next frame.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "example/options.h"
#include "vantor/win32.h"

namespace example {

class Script {
 public:
  explicit Script(std::vector<Step> steps) : steps_(std::move(steps)) {}

  // Plays every step due at this frame (and any an earlier frame skipped) into window.
  void Play(unsigned long frame, HWND window);

  // The next modal box gets Enter pressed as soon as it waits for the player. Without this, a
  // headless box finds nobody to answer it and the desktop ends the program. program names the
  // complaint when the box does not close.
  static void AnswerNextBoxWithEnter(const char* program);
  static void StopAnswering();

 private:
  std::vector<Step> steps_;
  std::size_t next_ = 0;
};

}  // namespace example
