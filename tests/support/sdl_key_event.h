// A key event pushed into SDL's queue as a keyboard would produce it, for the tests that drive
// the SDL driver on SDL's display-less video driver.
#pragma once

#include <SDL.h>

namespace vt::test {

inline void PushSdlKey(Uint32 type, Uint32 windowId, SDL_Keycode key, SDL_Scancode scancode, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.windowID = windowId;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = scancode;
  SDL_PushEvent(&e);
}

}  // namespace vt::test
