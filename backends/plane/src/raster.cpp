#include "raster.h"

#include <vector>

namespace plane {

namespace {

blit::Pixels Out(const SurfaceView& v) { return blit::Pixels{v.pixels, v.width, v.height, v.pitch, v.format}; }
blit::ConstPixels In(const SurfaceView& v) { return blit::ConstPixels(v.pixels, v.width, v.height, v.pitch, v.format); }

}  // namespace

blit::Source SourceOf(const SurfaceView& v) {
  blit::Source s;
  s.pixels = In(v);
  s.mask = blit::AlphaMask{v.mask, v.width};
  s.keyed = v.keyed;
  s.key = v.key;
  s.alpha = v.alpha;
  s.spans = v.spans;
  return s;
}

void FillRaw(const SurfaceView& dest, const RECT& area, std::uint32_t raw) { blit::Fill(Out(dest), area, raw); }

void ReadPixels(const SurfaceView& src, const RECT& area, MvPixel* out) {
  blit::ReadPixels(In(src), blit::AlphaMask{src.mask, src.width}, src.keyed, src.key, area, out);
}

void ReadTransparency(const SurfaceView& src, const RECT& area, std::uint8_t* out) {
  blit::ReadTransparency(In(src), blit::AlphaMask{src.mask, src.width}, src.keyed, src.key, area, out);
}

void ToArgb(const SurfaceView& src, std::uint32_t* out) {
  for (int y = 0; y < src.height; ++y) {
    const std::uint8_t* alphas = src.mask ? src.mask + static_cast<std::ptrdiff_t>(y) * src.width : nullptr;
    blit::RowToArgb(src.pixels + static_cast<std::ptrdiff_t>(y) * src.pitch, alphas, src.width,
                    out + static_cast<std::ptrdiff_t>(y) * src.width, src.format);
  }
}

void FromArgb(const SurfaceView& dest, const std::uint32_t* argb) {
  for (int y = 0; y < dest.height; ++y) {
    blit::ArgbToRow(argb + static_cast<std::ptrdiff_t>(y) * dest.width, dest.width,
                    dest.pixels + static_cast<std::ptrdiff_t>(y) * dest.pitch, dest.format);
  }
}

void CopyArea(const SurfaceView& dest, int x, int y, const SurfaceView& src, const RECT& s, bool exact) {
  if (exact) {
    blit::Copy(Out(dest), x, y, In(src), s);
  } else {
    blit::Blit(Out(dest), x, y, SourceOf(src), s);
  }
}

bool ScaleArea(const SurfaceView& dest, const RECT& d, const RECT& clip, const SurfaceView& src, const RECT& s) {
  return blit::BlitScaled(Out(dest), d, clip, SourceOf(src), s);
}

}  // namespace plane

// Precomputes the runs of drawn pixels per tile row, so that keyed and masked blits of the tiles
// skip what is transparent and copy what is opaque. The table describes the key and mask the
// surface has now (the colour is informational: the key is the surface's own); a surface with
// neither blits by rows already. Any later change of the pixels, key or mask drops the table.
void plane::PlaneSurface::OptimizeAlphaBlitting(int tilesAcross, int tilesDown, unsigned long) {
  spans_.Clear();
  if (!Ready() || tilesAcross <= 0 || tilesDown <= 0 || (!keyed_ && mask_.empty())) return;
  if (!spans_.Build(SourceOf(View()), tilesAcross, tilesDown)) spans_.Clear();
}
