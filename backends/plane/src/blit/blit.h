// The renderer's inner loops: colour conversion, copies, keyed and blended blits, scaling, fills,
// pixel reads and the per-tile span tables that make keyed and masked blits cheap.
//
// Callers clip first: every rectangle handed in lies inside its surface (and, for the unscaled
// blits, the destination rectangle inside the destination). Source and destination share a pixel
// format; the renderer converts images when it loads them, never per blit. Colour values here are
// raw (in the surface's format) unless a function says COLORREF.
//
// Weights: a source pixel is drawn with weight 0..255: 0 where it equals the colour key or its
// mask value is 0, else its mask value (255 without a mask), scaled by a constant alpha of
// 1..99 percent as (w * percent + 50) / 100. Drawing blends every channel as
// (s * w + d * (255 - w) + 127) / 255; weight 255 copies the pixel, weight 0 leaves it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vantor/backend.h"
#include "vantor/platform.h"
#include "vantor/win32.h"

namespace plane::blit {

// Writable pixels: rows pitch bytes apart.
struct Pixels {
  std::uint8_t* data = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;
  vt::PixelFormat format = vt::PixelFormat::XRGB8888;
};

struct ConstPixels {
  const std::uint8_t* data = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;
  vt::PixelFormat format = vt::PixelFormat::XRGB8888;

  ConstPixels() = default;
  ConstPixels(const std::uint8_t* d, int w, int h, int p, vt::PixelFormat f)
      : data(d), width(w), height(h), pitch(p), format(f) {}
  ConstPixels(const Pixels& p)  // NOLINT: a writable view reads as well
      : data(p.data), width(p.width), height(p.height), pitch(p.pitch), format(p.format) {}
};

// Per-pixel alpha (0 = invisible, 255 = opaque) of a surface, of the surface's size.
struct AlphaMask {
  const std::uint8_t* data = nullptr;  // null: no mask
  int pitch = 0;
  explicit operator bool() const { return data != nullptr; }
};

class SpanTable;

// Everything about a source that decides how its pixels land.
struct Source {
  ConstPixels pixels;
  AlphaMask mask;
  bool keyed = false;
  std::uint32_t key = 0;  // raw; in 32 bits only the low 24 bits take part
  int alpha = 0;          // constant alpha percent: 1..99 blend, 0 or 100 opaque
  // Optional: runs of the source's pixels, from SpanTable::Build over this same source. Used
  // only while it still fits (same size, key and mask).
  const SpanTable* spans = nullptr;
};

// The key as pixels are compared with it: 16 bits in 565, the low 24 bits in XRGB8888.
std::uint32_t KeyOf(const Source& src);

// ---------------------------------------------------------------------------------------------
// Colour conversion.

// COLORREF 0x00BBGGRR to the format's raw value (565 keeps the top bits of each channel).
std::uint32_t ToRaw(COLORREF colour, vt::PixelFormat format);
// Raw value to COLORREF; 565 channels widen by bit replication (31 -> 255, 63 -> 255).
COLORREF FromRaw(std::uint32_t raw, vt::PixelFormat format);
// A row of image pixels (0xAARRGGBB) to raw pixels; alpha is dropped.
void ArgbToRow(const std::uint32_t* argb, int count, std::uint8_t* row, vt::PixelFormat format);
// A row of raw pixels to 0xAARRGGBB with the given alphas (null: 0xFF everywhere).
void RowToArgb(const std::uint8_t* row, const std::uint8_t* alphas, int count, std::uint32_t* argb,
               vt::PixelFormat format);
// The alpha byte of each image pixel.
void ArgbAlphaRow(const std::uint32_t* argb, int count, std::uint8_t* alphas);

// ---------------------------------------------------------------------------------------------
// Blits. Each answers false (and draws nothing) when the formats differ or a rectangle is empty
// or outside its surface.

// Exact copy of src's area s to (x, y): rows by memmove, so a copy within one surface may
// overlap.
bool Copy(const Pixels& dest, int x, int y, const ConstPixels& src, const RECT& s);

// src's area s to (x, y), honouring key, mask, constant alpha and span table.
bool Blit(const Pixels& dest, int x, int y, const Source& src, const RECT& s);

// Nearest-neighbour scaling of src's area s onto the destination area d (which may reach beyond
// the destination), drawing only the pixels of d inside clip (within the destination). Dest
// pixel (dx, dy) shows source pixel (s.left + ((2 * (dx - d.left) + 1) * sw) / (2 * dw), ...),
// the source pixel under its centre.
bool BlitScaled(const Pixels& dest, const RECT& d, const RECT& clip, const Source& src, const RECT& s);

// Fills the area with one raw colour.
bool Fill(const Pixels& dest, const RECT& area, std::uint32_t raw);

// Reads the area row by row. transparency: 256 for a keyed or fully masked pixel, otherwise
// 255 - mask value (0 for every pixel of a surface without a mask).
bool ReadPixels(const ConstPixels& src, AlphaMask mask, bool keyed, std::uint32_t key, const RECT& area,
                MvPixel* out);
// What ReadPixels says of each pixel's transparency, one byte a pixel, row by row: kClearPixel where
// it gives 256, with kKeyColourPixel where that is for the key colour. The key colour is matched as
// the raw key compares with MvPixel::raw: a key with bits beyond the format's colour bits (a raw key
// set so at 32 bits) keys pixels out of blits but equals no pixel's raw colour.
bool ReadTransparency(const ConstPixels& src, AlphaMask mask, bool keyed, std::uint32_t key, const RECT& area,
                      std::uint8_t* out);

// ---------------------------------------------------------------------------------------------
// Span tables: for each row of each tile column, the runs of pixels that are drawn at all, each
// either opaque (weight 255 before constant alpha: copied) or mixed (drawn by the key and mask
// like any pixel; mostly partially transparent ones, plus short runs not worth a run of their
// own). Transparent runs are simply absent. Built once (OptimizeAlphaBlitting); a blit of any area, a whole
// tile, part of one or the whole surface, then skips transparent runs and copies opaque ones.
// Runs stop at tile column edges so that a tile's blit never looks at its neighbours.
class SpanTable {
 public:
  struct Run {
    std::uint16_t x;       // first pixel (surface coordinates)
    std::uint16_t length;  // pixels
    bool opaque;           // false: mixed
  };

  // tilesAcross × tilesDown tiles (each at least 1; a grid wider than the surface is narrowed).
  // False, and an empty table, for an empty source or one wider than 65535.
  bool Build(const Source& src, int tilesAcross, int tilesDown);
  void Clear();
  bool Empty() const { return width_ == 0; }
  // Built over a source of this size, key and mask.
  bool Fits(const Source& src) const;

  int TilesAcross() const { return tilesAcross_; }
  int TilesDown() const { return tilesDown_; }
  // The runs of row y within tile column tx, in order.
  const Run* RowBegin(int tx, int y) const { return runs_.data() + rowStart_[Index(tx, y)]; }
  const Run* RowEnd(int tx, int y) const { return runs_.data() + rowStart_[Index(tx, y) + 1]; }
  // Left edge of tile column tx (tx == TilesAcross() gives the width).
  int ColumnLeft(int tx) const { return static_cast<int>(static_cast<long long>(tx) * width_ / tilesAcross_); }
  int ColumnOf(int x) const;

 private:
  std::size_t Index(int tx, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(tilesAcross_) + static_cast<std::size_t>(tx);
  }

  int width_ = 0;
  int height_ = 0;
  int tilesAcross_ = 0;
  int tilesDown_ = 0;
  bool keyed_ = false;
  std::uint32_t key_ = 0;
  const std::uint8_t* mask_ = nullptr;
  std::vector<std::uint32_t> rowStart_;  // per (row, column), plus one end marker
  std::vector<Run> runs_;
};

}  // namespace plane::blit
