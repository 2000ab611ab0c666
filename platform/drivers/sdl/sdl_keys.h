// SDL key codes to the virtual-key codes that key messages carry.
#pragma once

#include <SDL.h>

namespace vt::sdl {

// The virtual key for an SDL key: the layout's key code first (so that letters follow the user's
// layout), else the key's physical position on a US keyboard. 0 for a key with no virtual key.
int VirtualKey(SDL_Keycode key, SDL_Scancode scancode);

}  // namespace vt::sdl
