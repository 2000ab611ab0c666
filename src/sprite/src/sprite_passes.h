// What the frame cycle's passes do to a sprite's own fields (sprite_passes.cpp,
// sprite_collision.cpp).
#pragma once

#include <climits>
#include <cstdint>
#include <unordered_map>

#include "vantor/sprite.h"

namespace VANTOR {

// Makes the sprites the overlay scene's sprite part (once; the first sprite made calls it).
void JoinSpriteScene();
// Takes the sprite out of the sprite list; while the restore pass walks the list, its place in the
// walk moves on first when it stands on the sprite.
void LeaveSpriteList(MvSprite& s);

}  // namespace VANTOR

struct SpritePasses {
  // Motion works in 32-bit thousandths of a pixel; sums and products are worked out in 64 bits and
  // held at the int range, so that no far position or wild velocity overflows.
  static int Held(long long value) {
    return value > INT_MAX ? INT_MAX : (value < INT_MIN ? INT_MIN : static_cast<int>(value));
  }
  static int Thousandths(int pixels) { return Held(static_cast<long long>(pixels) * 1000); }
  // The draw pass's step for a sprite: saves the background under it, draws (and moves) it when
  // shown, and turns the buffers of a flipping display. False for a hidden sprite with nothing
  // left to restore, which the pass passes over.
  static bool Draw(MvSprite& s);
  // One sprite's part of the restore pass: true when the pass must end the sprite now.
  static bool Restore(MvSprite& s);
  static void ForgetBackground(MvSprite& s) {
    if (s.initialized && s.HasBuffers()) s.ForgetBackground();
  }
  // The sprite is being ended by the restore pass: its destructor leaves the lists alone.
  static bool DeletePending(const MvSprite& s) { return s.deletePending; }
  static LIST<MvOverlay*>& Candidates(MvSprite& s) { return s.collisionCandidates; }
  // The candidates' places in their list, numbered afresh from the list when a derived class
  // changed the list itself.
  static const std::unordered_map<const MvOverlay*, std::uint64_t>& CandidateOrder(MvSprite& s);
};
