// MvTiledOverlay: an overlay whose image is a sheet of equally sized tiles in columns and rows, one
// of them shown at a time. Tiles are numbered row by row (tile n lies in column n % columns, row
// n / columns); a remainder of the sheet beyond the last whole column or row is never shown.
//
// The overlay steps through its tiles by hand or plays an animation: a list of tile numbers (the
// animation set) shown one after the other, forwards or backwards, looping or once. A step happens
// only when the overlay is drawn, at most one per draw and no sooner than the delay after the last
// one (by GetTickCount); while it animates the draw pass draws it every frame.
//
// The animation set holds at most kMaxAnimationSet tile numbers. Longer sets, ranges and grids are
// clamped: only their first kMaxAnimationSet entries are kept (a grid's further tiles can still be
// shown with SetCurrentImage).
//
// An empty animation set has no tile to show: IncrementImage, DecrementImage and
// SetAnimationFrame then do nothing, and a running animation stops at its next step, leaving the
// shown tile as it was; a once-animation hears OnAnimationEnd then (its pass is over), a looping
// one stops without it, as StopAnimation would.
#pragma once

#include <cstdint>

#include "vantor/overlay.h"

class MvTiledOverlay : public MvOverlay {
 public:
  static constexpr unsigned int kMaxAnimationSet = 1024;

  // No tiles until an Init variant or Allocate cuts the sheet.
  explicit MvTiledOverlay(int group = 480);
  ~MvTiledOverlay() override;

  // --- Giving the overlay a sheet; each cuts it into columns x rows tiles of which the first
  // frames can be shown, shows tile 0 and makes every tile, in order, the animation set. Columns
  // or rows below 1, or frames below 0, refuse the whole Init (the overlay keeps what it shows).
  // A picture file, loaded with the alpha flag (see MvSurface::CopyDIBToSurface).
  void Init(const char* file, bool useAlpha, int columns, int rows, int frames);
  // A picture file with its alpha mask file (a null mask loads nothing, but the grid is cut).
  void Init(const char* file, const char* maskFile, int columns, int rows, int frames);
  // Shares the other's sheet and grid (not its animation set, delay or flags).
  void Init(const MvTiledOverlay& other);
  // Shares the other overlay's image, cut into this grid.
  void Init(const MvOverlay& other, int columns, int rows, int frames);

  // --- The drawable object.
  // One animation step when one is due, then the tile now shown is drawn.
  void DrawToBack() override;
  using MvOverlay::DrawToBack;
  // Also true all the time the overlay animates.
  bool NeedsRedraw() override;

  // Shows tile n (its rectangle becomes the sub-image and the overlay's size) and marks the
  // overlay for redraw, also when n was shown already; true when the shown tile changed. A tile
  // number outside the grid answers false and changes nothing.
  virtual bool SetCurrentImage(unsigned int n);
  // A once-animation has finished (called while its last tile is drawn).
  virtual void OnAnimationEnd() {}
  // A blank sheet of columns x rows tiles of tileWidth x tileHeight, every tile usable. Arguments
  // below 1 are ignored (the overlay keeps its sheet).
  virtual void Allocate(int columns, int tileWidth, int rows, int tileHeight);

  // --- Stepping by hand, in tile numbers wrapping at the animation set's length (not through the
  // set).
  void IncrementImage();
  void DecrementImage();

  // --- The animation.
  // The first n (at most kMaxAnimationSet) tile numbers of set become the animation set, played
  // from its start; a null set with n > 0 is ignored. Numbers are not checked here: a step to a
  // tile outside the grid shows nothing new (the animation still moves on).
  void SetAnimationSet(const unsigned int* set, unsigned int n);
  // The tiles first..last become the set (at most kMaxAnimationSet of them); last below first
  // gives the empty set.
  void SetAnimationRange(unsigned int first, unsigned int last);
  // The next step shows entry i (modulo the set's length) of the set.
  void SetAnimationFrame(int i);
  // The least time between two steps, in milliseconds.
  void SetAnimationDelay(unsigned int ms) { delay = ms; }
  // Plays the set once or looping, backwards or forwards, from its first entry (its last when
  // backwards). The first step comes at the next draw once the delay since the last step is over.
  void StartAnimation(bool once, bool reverse);
  // Stops where it is (OnAnimationEnd is not called).
  void StopAnimation() { animating = false; }
  bool IsAnimating() const { return animating; }

  // A hint to the backend that the tiles are drawn one at a time over a magenta background.
  void Optimize();

 protected:
  // Cuts the sheet into columns x rows tiles of which frames can be shown, makes them the
  // animation set (the position stays) and shows tile 0. Columns or rows below 1, or frames
  // below 0, are ignored, leaving the grid as it was.
  void SetGrid(int columns, int rows, int frames);
  // The surface rectangle of tile n.
  RECT TileRect(unsigned int n) const;

  std::uint32_t animationSet[kMaxAnimationSet] = {};
  std::uint32_t setLength = 0;
  int rows = 1;
  int columns = 1;
  int tileWidth = 0;
  int tileHeight = 0;
  std::uint32_t currentImage = 0;
  std::uint32_t position = 0;  // the next step shows animationSet[position % setLength]
  bool animating = false;
  std::uint32_t frameCount = 1;  // tiles 0 .. frameCount - 1 can be shown
  bool once = false;
  bool reverse = false;
  std::uint32_t lastAdvance;  // tick count of the last step
  std::uint32_t delay = 0;

 private:
  // One animation step, when one is due.
  void Step();
};
