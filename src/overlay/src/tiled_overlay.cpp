// MvTiledOverlay: the tile grid over an overlay's sheet, the shown tile, and the animation that
// steps through a set of tiles as the overlay is drawn.
#include "vantor/tiled_overlay.h"

#include <algorithm>
#include <limits>

#include "vantor/win32.h"

namespace {

// A grid SetGrid takes: at least one column and row, and no negative number of frames.
bool ValidGrid(int columns, int rows, int frames) { return columns >= 1 && rows >= 1 && frames >= 0; }

}  // namespace

MvTiledOverlay::MvTiledOverlay(int group) : MvOverlay(group), lastAdvance(GetTickCount()) {}

MvTiledOverlay::~MvTiledOverlay() = default;

// --- Sheets. A grid that cannot be cut refuses the whole Init, so that the overlay keeps the image
// and tile it shows.

void MvTiledOverlay::Init(const char* file, bool useAlpha, int cols, int rowCount, int frames) {
  if (!ValidGrid(cols, rowCount, frames)) return;
  MvOverlay::Init(file, useAlpha, false);
  SetGrid(cols, rowCount, frames);
}

void MvTiledOverlay::Init(const char* file, const char* maskFile, int cols, int rowCount, int frames) {
  if (!ValidGrid(cols, rowCount, frames)) return;
  MvOverlay::Init(file, maskFile, false);
  SetGrid(cols, rowCount, frames);
}

void MvTiledOverlay::Init(const MvTiledOverlay& other) {
  MvOverlay::Init(other);
  const auto frames = std::min<std::uint32_t>(other.frameCount, std::numeric_limits<int>::max());
  SetGrid(other.columns, other.rows, static_cast<int>(frames));
}

void MvTiledOverlay::Init(const MvOverlay& other, int cols, int rowCount, int frames) {
  if (!ValidGrid(cols, rowCount, frames)) return;
  MvOverlay::Init(other);
  SetGrid(cols, rowCount, frames);
}

void MvTiledOverlay::Allocate(int cols, int width, int rowCount, int height) {
  if (cols < 1 || width < 1 || rowCount < 1 || height < 1) return;
  const long long sheetWidth = static_cast<long long>(cols) * width;
  const long long sheetHeight = static_cast<long long>(rowCount) * height;
  const long long tiles = static_cast<long long>(cols) * rowCount;
  constexpr long long kMax = std::numeric_limits<int>::max();
  if (sheetWidth > kMax || sheetHeight > kMax || tiles > kMax) return;
  MvOverlay::Init(static_cast<unsigned>(sheetWidth), static_cast<unsigned>(sheetHeight), true);
  SetGrid(cols, rowCount, static_cast<int>(tiles));
}

void MvTiledOverlay::SetGrid(int cols, int rowCount, int frames) {
  if (!ValidGrid(cols, rowCount, frames)) return;
  columns = cols;
  rows = rowCount;
  frameCount = static_cast<std::uint32_t>(frames);
  tileWidth = surfaceWidth / columns;  // a remainder of the sheet is never shown
  tileHeight = surfaceHeight / rows;
  setLength = std::min(frameCount, kMaxAnimationSet);
  for (std::uint32_t i = 0; i < setLength; ++i) animationSet[i] = i;
  SetCurrentImage(0);
}

// --- The shown tile

RECT MvTiledOverlay::TileRect(unsigned int n) const {
  const int column = static_cast<int>(n % static_cast<unsigned>(columns));
  const int row = static_cast<int>(n / static_cast<unsigned>(columns));
  return RECT{tileWidth * column, tileHeight * row, tileWidth * (column + 1), tileHeight * (row + 1)};
}

bool MvTiledOverlay::SetCurrentImage(unsigned int n) {
  if (n >= frameCount) return false;
  const bool changed = n != currentImage;
  currentImage = n;
  SetSubImage(TileRect(n));
  return changed;
}

void MvTiledOverlay::IncrementImage() {
  if (setLength == 0) return;
  SetCurrentImage(static_cast<unsigned>((static_cast<unsigned long long>(currentImage) + 1) % setLength));
}

void MvTiledOverlay::DecrementImage() {
  if (setLength == 0) return;
  SetCurrentImage(
      static_cast<unsigned>((static_cast<unsigned long long>(currentImage) + setLength - 1) % setLength));
}

// --- The animation

void MvTiledOverlay::SetAnimationSet(const unsigned int* set, unsigned int n) {
  if (!set && n > 0) return;
  setLength = std::min(n, kMaxAnimationSet);
  std::copy(set, set + setLength, animationSet);
  position = 0;
}

void MvTiledOverlay::SetAnimationRange(unsigned int first, unsigned int last) {
  // Counted wide, so that neither an empty range nor the whole number range wraps.
  const unsigned long long length = last < first ? 0 : static_cast<unsigned long long>(last) - first + 1;
  setLength = static_cast<std::uint32_t>(std::min<unsigned long long>(length, kMaxAnimationSet));
  for (std::uint32_t i = 0; i < setLength; ++i) animationSet[i] = first + i;
  position = 0;
}

void MvTiledOverlay::SetAnimationFrame(int i) {
  if (setLength == 0) return;
  position = static_cast<std::uint32_t>(i) % setLength;
}

void MvTiledOverlay::StartAnimation(bool playOnce, bool backwards) {
  once = playOnce;
  reverse = backwards;
  animating = true;
  position = reverse && setLength > 0 ? setLength - 1 : 0;
}

bool MvTiledOverlay::NeedsRedraw() { return animating || MvOverlay::NeedsRedraw(); }

void MvTiledOverlay::Optimize() { OptimizeAlphaBlitting(columns, rows, 0xFF00FF); }

void MvTiledOverlay::Step() {
  if (!animating) return;
  const std::uint32_t now = GetTickCount();
  if (now - lastAdvance < delay) return;  // unsigned: right across a wrap of the tick count
  lastAdvance = now;
  if (setLength == 0) {
    animating = false;
    if (once) OnAnimationEnd();
    return;
  }
  SetCurrentImage(animationSet[position % setLength]);
  if (!reverse) {
    ++position;  // kept unreduced; reduced where it is used
    if (once && position % setLength == 0) {
      animating = false;
      OnAnimationEnd();
    }
  } else {
    position = static_cast<std::uint32_t>((static_cast<unsigned long long>(setLength) + position - 1) %
                                          setLength);
    if (once && position == setLength - 1) {
      animating = false;
      OnAnimationEnd();
    }
  }
}

void MvTiledOverlay::DrawToBack() {
  Step();
  MvOverlay::DrawToBack();
}
