// The plane surface's blit operations (Blt, BltFast, CopyRect, BltBatch, BltTransform, BltEffect):
// clipping to both surfaces, scaling, batches, transforms and lighting effects. The bulk copies go
// to the kernels (raster.h); what must look at each pixel on its own (scaled clipping, pixel
// operations) goes through pixel.h.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <typeinfo>
#include <vector>

#include "pixel.h"
#include "raster.h"
#include "rect.h"
#include "surface.h"
#include "vantor/base.h"
#include "vantor/gdi.h"
#include "vantor/pixel_op.h"

namespace plane {

namespace {

RECT Whole(const SurfaceView& v) { return RECT{0, 0, v.width, v.height}; }

// The source coordinate shown at destination coordinate d when [dOrigin, dOrigin + dLen) shows
// [sOrigin, sOrigin + sLen): nearest neighbour, sampling at pixel centres.
int MapAxis(int d, int dOrigin, int dLen, int sOrigin, int sLen) {
  const long long num = (2LL * (d - dOrigin) + 1) * sLen;
  const long long den = 2LL * dLen;
  const long long q = num >= 0 ? num / den : -((-num + den - 1) / den);
  return sOrigin + static_cast<int>(q);
}

// A copy of the part of a surface a blit reads, for blits of a surface onto itself.
struct Snapshot {
  std::vector<std::uint8_t> pixels;
  std::vector<std::uint8_t> mask;
  SurfaceView view;
  int dx = 0;  // snapshot coordinates = surface coordinates - (dx, dy)
  int dy = 0;

  Snapshot(const SurfaceView& from, const RECT& area) {
    view = from;
    view.width = area.right - area.left;
    view.height = area.bottom - area.top;
    view.pitch = view.width * vt::BytesPerPixel(from.format);
    pixels.resize(static_cast<std::size_t>(view.pitch) * view.height);
    for (int y = 0; y < view.height; ++y) {
      std::memcpy(pixels.data() + static_cast<std::size_t>(y) * view.pitch, px::At(from, area.left, area.top + y),
                  static_cast<std::size_t>(view.pitch));
    }
    view.pixels = pixels.data();
    if (from.mask) {
      mask.resize(static_cast<std::size_t>(view.width) * view.height);
      for (int y = 0; y < view.height; ++y) {
        std::memcpy(mask.data() + static_cast<std::size_t>(y) * view.width,
                    from.mask + static_cast<std::size_t>(area.top + y) * from.width + area.left,
                    static_cast<std::size_t>(view.width));
      }
      view.mask = mask.data();
    }
    dx = area.left;
    dy = area.top;
  }
};

// The pieces of a region that no earlier rectangle of it covers, so that each pixel is visited once.
MvRegion Disjoint(const MvRegion& region) {
  MvRegion out;
  for (POSITION pos = region.GetHeadPosition(); pos;) {
    MvRegion piece;
    piece.AddTail(region.GetNext(pos));
    for (POSITION done = out.GetHeadPosition(); done && !piece.IsEmpty();) piece = piece - out.GetNext(done);
    for (POSITION p = piece.GetHeadPosition(); p;) out.AddTail(piece.GetNext(p));
  }
  return out;
}

}  // namespace

// PlaneSurface is final, so comparing the dynamic type is the cast, without dynamic_cast's walk.
static PlaneSurface* AsPlane(ISURFACE* s) {
  return s && typeid(*s) == typeid(PlaneSurface) ? static_cast<PlaneSurface*>(s) : nullptr;
}

void PlaneSurface::BlitArea(const SurfaceView& src, const RECT& d, const RECT& s, const RECT& clip, bool exact) {
  const SurfaceView dest = View();
  const int dw = d.right - d.left;
  const int dh = d.bottom - d.top;
  const int sw = s.right - s.left;
  const int sh = s.bottom - s.top;
  if (dw == sw && dh == sh) {
    // Unscaled: the part of clip whose source lies inside the source surface, in one kernel call.
    const int ox = s.left - d.left;
    const int oy = s.top - d.top;
    const RECT fromSrc{-ox, -oy, src.width - ox, src.height - oy};
    const RECT r = Intersect(Intersect(clip, fromSrc), Intersect(d, Whole(dest)));
    if (Empty(r)) return;
    CopyArea(dest, r.left, r.top, src, RECT{r.left + ox, r.top + oy, r.right + ox, r.bottom + oy}, exact);
    return;
  }
  const RECT r = Intersect(Intersect(clip, d), Whole(dest));
  if (Empty(r)) return;
  if (s.left >= 0 && s.top >= 0 && s.right <= src.width && s.bottom <= src.height) {
    ScaleArea(dest, d, r, src, s);
    return;
  }
  // A source rectangle reaching beyond its surface: the pixels that fall outside are left out.
  for (int y = r.top; y < r.bottom; ++y) {
    const int sy = MapAxis(y, d.top, dh, s.top, sh);
    if (sy < 0 || sy >= src.height) continue;
    for (int x = r.left; x < r.right; ++x) {
      const int sx = MapAxis(x, d.left, dw, s.left, sw);
      if (sx < 0 || sx >= src.width) continue;
      const std::uint32_t raw = px::Get(src, sx, sy);
      if (exact) {
        px::Put(dest, x, y, raw);
      } else {
        px::Draw(dest, x, y, raw, px::Weight(src, sx, sy, raw));
      }
    }
  }
}

// Shared by every blit entry: checks the pair, resolves null rectangles, snapshots a surface read
// by a blit into itself, and presents the window surface afterwards.
class BlitJob {
 public:
  BlitJob(PlaneSurface& dest, ISURFACE* src, bool ready) : dest_(dest), src_(AsPlane(src)) {
    ok_ = ready && src_ && src_->Ready() && src_->format_ == dest.format_;
  }
  bool ok() const { return ok_; }
  PlaneSurface& Source() { return *src_; }
  // The rectangles of a stretching blit, null ones meaning the whole destination and the whole
  // source; false for an inverted one, which fails the blit.
  bool Rects(const RECT* dest, const RECT* srcRect, RECT& d, RECT& s) const {
    d = dest ? *dest : RECT{0, 0, dest_.width_, dest_.height_};
    s = srcRect ? *srcRect : RECT{0, 0, src_->width_, src_->height_};
    return !Inverted(d) && !Inverted(s);
  }
  // The view to read src's area s from; for a blit of a surface into itself a copy of that area,
  // with s moved into the copy's coordinates.
  SurfaceView Read(RECT& s) {
    SurfaceView v = src_->View();
    if (src_ != &dest_) return v;
    const RECT area = Intersect(s, Whole(v));
    if (Empty(area)) return v;
    snapshots_.emplace_back(v, area);
    const Snapshot& snap = snapshots_.back();
    s.left -= snap.dx;
    s.right -= snap.dx;
    s.top -= snap.dy;
    s.bottom -= snap.dy;
    return snap.view;
  }

 private:
  PlaneSurface& dest_;
  PlaneSurface* src_;
  bool ok_ = false;
  std::vector<Snapshot> snapshots_;
};

bool PlaneSurface::Blt(ISURFACE* src, const RECT* dest, const RECT* srcRect) {
  BlitJob job(*this, src, Ready());
  RECT d{};
  RECT s{};
  if (!job.ok() || !job.Rects(dest, srcRect, d, s)) return false;
  if (Empty(d) || Empty(s)) return true;
  const SurfaceView view = job.Read(s);
  BlitArea(view, d, s, RECT{0, 0, width_, height_}, false);
  Changed();
  return true;
}

bool PlaneSurface::BltFast(ISURFACE* src, int x, int y, const RECT* srcRect) {
  return BlitAt(src, x, y, srcRect, false);
}

bool PlaneSurface::CopyRect(ISURFACE* src, int x, int y, const RECT* srcRect) {
  return BlitAt(src, x, y, srcRect, true);
}

// The source rectangle's pixels land with their top-left at (x, y); exact copies ignore the
// source's key, mask and alpha.
bool PlaneSurface::BlitAt(ISURFACE* src, int x, int y, const RECT* srcRect, bool exact) {
  BlitJob job(*this, src, Ready());
  if (!job.ok()) return false;
  RECT s = srcRect ? *srcRect : RECT{0, 0, job.Source().width_, job.Source().height_};
  if (Inverted(s)) return false;
  const RECT d{x, y, x + (s.right - s.left), y + (s.bottom - s.top)};
  const SurfaceView view = job.Read(s);
  BlitArea(view, d, s, RECT{0, 0, width_, height_}, exact);
  Changed();
  return true;
}

// The n-th destination rectangle shows the n-th source rectangle; two lists of different lengths
// draw their common pairs and answer false.
bool PlaneSurface::BltBatch(ISURFACE* src, const MvRegion& dest, const MvRegion& srcRects) {
  BlitJob job(*this, src, Ready());
  if (!job.ok()) return false;
  bool all = dest.GetCount() == srcRects.GetCount();
  POSITION dp = dest.GetHeadPosition();
  POSITION sp = srcRects.GetHeadPosition();
  while (dp && sp) {
    const RECT d = dest.GetNext(dp);
    RECT s = srcRects.GetNext(sp);
    if (Inverted(d) || Inverted(s)) {
      all = false;
      continue;
    }
    if (Empty(d) || Empty(s)) continue;
    const SurfaceView view = job.Read(s);
    BlitArea(view, d, s, RECT{0, 0, width_, height_}, false);
  }
  Changed();
  return all;
}

namespace {

// Per pixel of the operation's region inside the destination: the pixel the operation asks for,
// drawn with the source's key, mask and alpha. Outside the region the blit is a plain one.
template <class Visit>
void ForEachOpPixel(const MvRegion& region, const RECT& clip, Visit visit) {
  const MvRegion parts = Disjoint(region);
  for (POSITION pos = parts.GetHeadPosition(); pos;) {
    const RECT r = Intersect(parts.GetNext(pos), clip);
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) visit(x, y);
    }
  }
}

MvRegion Outside(const RECT& area, const MvRegion& region) {
  MvRegion rest;
  rest.AddTail(MvRect(area));
  for (POSITION pos = region.GetHeadPosition(); pos && !rest.IsEmpty();) rest = rest - region.GetNext(pos);
  return rest;
}

}  // namespace

// What BltTransform and BltEffect hand their per-pixel work: the source, the destination and the
// blit's two rectangles with their sizes.
struct OpBlit {
  SurfaceView view;  // the source
  SurfaceView out;   // this surface
  RECT d, s;
  int dw, dh, sw, sh;
  RECT within;  // the part of s inside the source
};

template <class Op, class PerPixel>
bool PlaneSurface::BlitThroughOp(ISURFACE* src, const RECT* dest, const RECT* srcRect, Op& op,
                                 PerPixel perPixel) {
  BlitJob job(*this, src, Ready());
  RECT d{};
  RECT s{};
  if (!job.ok() || !job.Rects(dest, srcRect, d, s)) return false;
  if (Empty(d) || Empty(s)) return true;
  const SurfaceView view = job.Read(s);
  const RECT clip = Intersect(d, RECT{0, 0, width_, height_});
  op.Update();
  const MvRegion rest = Outside(clip, op.region);
  for (POSITION pos = rest.GetHeadPosition(); pos;) BlitArea(view, d, s, rest.GetNext(pos), false);
  const OpBlit blit{view, View(), d, s,
                    d.right - d.left, d.bottom - d.top, s.right - s.left, s.bottom - s.top,
                    Intersect(s, Whole(view))};
  ForEachOpPixel(op.region, clip, [&](int x, int y) { perPixel(blit, x, y); });
  Changed();
  return true;
}

bool PlaneSurface::BltTransform(ISURFACE* src, const RECT* dest, const RECT* srcRect, MvTransform* transform) {
  if (!transform) return Blt(src, dest, srcRect);
  // A moved pixel shows the source pixel of the point it names, kept inside the source rectangle.
  return BlitThroughOp(src, dest, srcRect, *transform, [&](const OpBlit& b, int x, int y) {
    const RECT& within = b.within;
    if (Empty(within)) return;
    CPoint at(x, y);
    std::uint32_t result = 0;
    if (!transform->Apply(x, y, at, &result, 0)) at = CPoint(x, y);
    const int sx = std::clamp(MapAxis(at.x, b.d.left, b.dw, b.s.left, b.sw), static_cast<int>(within.left),
                              static_cast<int>(within.right) - 1);
    const int sy = std::clamp(MapAxis(at.y, b.d.top, b.dh, b.s.top, b.sh), static_cast<int>(within.top),
                              static_cast<int>(within.bottom) - 1);
    const std::uint32_t raw = px::Get(b.view, sx, sy);
    px::Draw(b.out, x, y, raw, px::Weight(b.view, sx, sy, raw));
  });
}

bool PlaneSurface::BltEffect(ISURFACE* src, const RECT* dest, const RECT* srcRect, MvLightingEffect* effect) {
  if (!effect) return Blt(src, dest, srcRect);
  return BlitThroughOp(src, dest, srcRect, *effect, [&](const OpBlit& b, int x, int y) {
    const int sx = MapAxis(x, b.d.left, b.dw, b.s.left, b.sw);
    const int sy = MapAxis(y, b.d.top, b.dh, b.s.top, b.sh);
    if (sx < 0 || sy < 0 || sx >= b.view.width || sy >= b.view.height) return;
    std::uint32_t raw = px::Get(b.view, sx, sy);
    const int weight = px::Weight(b.view, sx, sy, raw);
    if (weight == 0) return;
    int level = 100;
    std::uint32_t lit = 0;
    if (effect->Apply(x, y, level, &lit, vt::gdi::FromPixel(raw, b.view.format))) {
      raw = vt::gdi::ToPixel(static_cast<COLORREF>(lit & 0xFFFFFF), b.out.format);
    }
    px::Draw(b.out, x, y, raw, weight);
  });
}

}  // namespace plane
