// The overlays' side of the kernel's SceneHooks (scene.cpp).
#pragma once

namespace VANTOR {

// Makes the overlays the kernel's scene (once; the first overlay made calls it).
void JoinScene();

}  // namespace VANTOR
