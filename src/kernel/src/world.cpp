// The playfield: the part of the screen in which the game plays, used for clipping and blanking.
#include "vantor/kernel_internal.h"
#include "vantor/kernel_state.h"

namespace VANTOR {

void SetPlayfield(CRect rect) {
  CRect field;
  field.IntersectRect(rect, ScreenRect());  // empty when they do not overlap
  Kernel().playfield = MvRect(field.left, field.top, field.right, field.bottom);
}

MvRect PlayfieldRect() { return Kernel().playfield; }

MvRect ScreenRect() { return MvRect(0, 0, ScrXRes(), ScrYRes()); }

}  // namespace VANTOR
