// The sprites' kernel-wide state and passes, for the tests: the sprite list in drawing order and
// the restore pass the frame cycle runs after the flip.
#pragma once

#include "vantor/sorted_plist.h"
#include "vantor/sprite.h"

namespace VANTOR {

// Every registered sprite, in the overlay list's order (z position, then group, both descending;
// equal keys in the order of registration): the head is drawn first.
using SpriteList = N_SORTED_PLIST<MvSprite, int, 2>;
SpriteList& Sprites();

// Puts the sprites' saved backgrounds back, tail to head, counts down the restores of hidden
// sprites and destroys the sprites DeleteMe left to it after their last restore.
void RestoreSpriteBackgrounds();

}  // namespace VANTOR
