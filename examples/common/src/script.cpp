// Scripted input played through the headless desktop, and modal boxes answered by Enter.
#include "example/script.h"

#include <cstdio>
#include <memory>

#include "vantor/cdialog.h"
#include "vantor/headless.h"

namespace example {
namespace {

POINT ToScreen(HWND window, int x, int y) {
  POINT point{x, y};
  ClientToScreen(window, &point);
  return point;
}

void PlayStep(const Step& step, HWND window) {
  namespace desk = vt::headless;
  switch (step.action) {
    case Step::Action::Left: desk::PressKey(VK_LEFT); break;
    case Step::Action::Right: desk::PressKey(VK_RIGHT); break;
    case Step::Action::Up: desk::PressKey(VK_UP); break;
    case Step::Action::Down: desk::PressKey(VK_DOWN); break;
    case Step::Action::Escape: desk::PressKey(VK_ESCAPE); break;
    case Step::Action::Type: desk::TypeText(step.text); break;
    case Step::Action::Close: desk::Close(window); break;
    case Step::Action::AltEnter:
      desk::KeyDown(VK_MENU);
      desk::PressKey(VK_RETURN);
      desk::KeyUp(VK_MENU);
      break;
    case Step::Action::Move: {
      const POINT at = ToScreen(window, step.x, step.y);
      desk::MoveMouse(at.x, at.y);
      break;
    }
    case Step::Action::Click: {
      const POINT at = ToScreen(window, step.x, step.y);
      desk::Click(at.x, at.y);
      break;
    }
  }
}

}  // namespace

void Script::Play(unsigned long frame, HWND window) {
  while (next_ < steps_.size() && steps_[next_].frame <= frame) PlayStep(steps_[next_++], window);
}

void Script::AnswerNextBoxWithEnter(const char* program) {
  // The desktop may copy the hook: what it has done lives outside it.
  auto pressed = std::make_shared<int>(0);
  vt::headless::SetIdleHook([pressed, program] {
    if (!vt::fw::ActiveModalDialog()) return false;
    // Enter at each wait; a box still there after a few presses will not close.
    if (++*pressed > 5) {
      std::fprintf(stderr, "%s: the box did not close on Enter\n", program);
      return false;
    }
    vt::headless::PressKey(VK_RETURN);
    return true;
  });
}

void Script::StopAnswering() { vt::headless::SetIdleHook({}); }

}  // namespace example
