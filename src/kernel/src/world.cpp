// The world and the playfield: the world position moves within its limits when the game scrolls,
// and the scene follows by the amounts actually scrolled; the playfield is the part of the screen
// in which the game plays, used for clipping and blanking.
#include "vantor/game_hooks.h"
#include "vantor/kernel_internal.h"
#include "vantor/kernel_state.h"
#include "vantor/scene_hooks.h"

namespace VANTOR {

namespace {
SceneHooks* gScene = nullptr;
}  // namespace

void SetScene(SceneHooks* scene) { gScene = scene; }
SceneHooks* Scene() { return gScene; }

// The limits are tested in 64 bits: with the initial extremes, world x - dx may leave 32 bits.
CSize Scroll(int dx, int dy) {
  KernelState& k = Kernel();
  const auto x = static_cast<long long>(k.worldX);
  const auto y = static_cast<long long>(k.worldY);
  long long ax = dx;
  long long ay = dy;
  if (x - ax > k.maximumX) ax = x - k.maximumX;
  if (y - ay > k.maximumY) ay = y - k.maximumY;
  // The minimum tests come last: with a minimum above the maximum, the minimum wins.
  if (x - ax < k.minimumX) ax = x - k.minimumX;
  if (y - ay < k.minimumY) ay = y - k.minimumY;
  k.worldX = static_cast<int>(x - ax);
  k.worldY = static_cast<int>(y - ay);
  const CSize scrolled(static_cast<int>(ax), static_cast<int>(ay));
  if ((scrolled.cx != 0 || scrolled.cy != 0) && gScene) gScene->Scroll(scrolled.cx, scrolled.cy);
  return scrolled;
}

CPoint GetWorldPos() { return CPoint(Kernel().worldX, Kernel().worldY); }

void ResetWorld() { Scroll(Kernel().worldX, Kernel().worldY); }

void SetScrollLimits(const CRect& rect) {
  KernelState& k = Kernel();
  k.minimumX = rect.left;
  k.maximumX = rect.right - ScrXRes();
  k.minimumY = rect.top;
  k.maximumY = rect.bottom - ScrYRes();
}

// Unlimited sides stay at the 32-bit extremes instead of overflowing past them.
CRect GetWorldRect() {
  const KernelState& k = Kernel();
  const auto side = [](int limit, int screen) {
    const long long edge = static_cast<long long>(limit) + screen;
    return static_cast<int>(edge > INT32_MAX ? INT32_MAX : edge);
  };
  return CRect(k.minimumX, k.minimumY, side(k.maximumX, ScrXRes()), side(k.maximumY, ScrYRes()));
}

void SetWrap(unsigned int x, unsigned int y) {
  Kernel().wrapWidth = x;
  Kernel().wrapHeight = y;
}

// A width beyond the int range (0xFFFFFFFF above all) does not wrap.
int WrapWidth() {
  const std::uint32_t width = Kernel().wrapWidth;
  return width > static_cast<std::uint32_t>(INT32_MAX) ? -1 : static_cast<int>(width);
}

void SetPlayfield(CRect rect) {
  CRect field;
  field.IntersectRect(rect, ScreenRect());  // empty when they do not overlap
  Kernel().playfield = MvRect(field.left, field.top, field.right, field.bottom);
}

MvRect PlayfieldRect() { return Kernel().playfield; }

MvRect ScreenRect() { return MvRect(0, 0, ScrXRes(), ScrYRes()); }

MvString GraphicsPath(const CString& name) {
  GameHooks* game = Kernel().pGame;
  return game ? game->GraphicsFilename(name) : MvString(name);
}

}  // namespace VANTOR
