// The overlays' side of the kernel's SceneHooks (scene.cpp).
#pragma once

namespace VANTOR {

class SpriteHooks;

// Makes the overlays the kernel's scene (once; the first overlay made calls it).
void JoinScene();

// The sprites' part of the frame; null until the sprite room set it.
SpriteHooks* SpriteHooksSet();

}  // namespace VANTOR
