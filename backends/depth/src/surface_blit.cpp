// The depth surface's blits (Blt, BltFast, CopyRect, BltBatch on the GPU; BltTransform and
// BltEffect in memory): clipping to both surfaces, scaling, batches. A batch is one instanced draw
// for as many rectangles as can share it: all of them unless blended ones overlap, since a blend
// reads a copy of the destination taken before the draw.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "pixel.h"
#include "rect.h"
#include "surface.h"
#include "vantor/base.h"
#include "vantor/gdi.h"
#include "vantor/pixel_op.h"

namespace depth {

using plane::Empty;
using plane::Intersect;
using plane::Inverted;

namespace {

RECT Whole(int w, int h) { return RECT{0, 0, w, h}; }

// The integers a blit's fragments compute fit 32 bits while rectangles stay below this size.
constexpr int kGpuLimit = 16384;

bool FitsGpu(const RECT& d, const RECT& s) {
  auto small = [](const RECT& r) {
    return r.right - r.left <= kGpuLimit && r.bottom - r.top <= kGpuLimit && r.left >= -kGpuLimit &&
           r.top >= -kGpuLimit && r.right <= 2 * kGpuLimit && r.bottom <= 2 * kGpuLimit;
  };
  return small(d) && small(s);
}

bool Overlaps(const RECT& a, const RECT& b) { return !Empty(Intersect(a, b)); }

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

MvRegion Outside(const RECT& area, const MvRegion& region) {
  MvRegion rest;
  rest.AddTail(MvRect(area));
  for (POSITION pos = region.GetHeadPosition(); pos && !rest.IsEmpty();) rest = rest - region.GetNext(pos);
  return rest;
}

// src's area s shown on dest's area d, for the pixels of d inside clip, one pixel at a time.
void PixelBlit(const MemoryView& dest, const MemoryView& src, const RECT& d, const RECT& s, const RECT& clip,
               bool exact) {
  const RECT r = Intersect(Intersect(clip, d), Whole(dest.width, dest.height));
  const int dw = d.right - d.left, dh = d.bottom - d.top, sw = s.right - s.left, sh = s.bottom - s.top;
  for (int y = r.top; y < r.bottom; ++y) {
    const int sy = px::MapAxis(y, d.top, dh, s.top, sh);
    if (sy < 0 || sy >= src.height) continue;
    for (int x = r.left; x < r.right; ++x) {
      const int sx = px::MapAxis(x, d.left, dw, s.left, sw);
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

}  // namespace

static DepthSurface* AsDepth(ISURFACE* s) { return dynamic_cast<DepthSurface*>(s); }

// Checks the pair and resolves null rectangles.
class BlitJob {
 public:
  BlitJob(DepthSurface& dest, ISURFACE* src, bool ready) : dest_(dest), src_(AsDepth(src)) {
    ok_ = ready && src_ && src_->Ready() && src_->format_ == dest.format_;
  }
  bool ok() const { return ok_; }
  DepthSurface& Source() { return *src_; }
  bool Rects(const RECT* dest, const RECT* srcRect, RECT& d, RECT& s) const {
    d = dest ? *dest : RECT{0, 0, dest_.width_, dest_.height_};
    s = srcRect ? *srcRect : RECT{0, 0, src_->width_, src_->height_};
    return !Inverted(d) && !Inverted(s);
  }

 private:
  DepthSurface& dest_;
  DepthSurface* src_;
  bool ok_ = false;
};

// Memory blits: both memory copies current first, the texture to be uploaded after. A blit of a
// surface into itself reads a copy of the memory.
void DepthSurface::BlitInMemory(DepthSurface& src, const RECT& d, const RECT& s, bool exact) {
  EnsureMemory();
  src.EnsureMemory();
  MemoryView from = src.View();
  std::vector<std::uint32_t> copy;
  if (&src == this) {
    copy = pixels_;
    from.pixels = reinterpret_cast<std::uint8_t*>(copy.data());
  }
  PixelBlit(View(), from, d, s, Whole(width_, height_), exact);
  MemoryChanged();
}

bool DepthSurface::BlitPairs(DepthSurface& src, const RECT* d, const RECT* s, std::size_t count, bool exact) {
  const bool self = &src == this;
  BlitState state;
  state.exact = exact;
  state.keyed = src.keyed_;
  state.key = format_ == vt::PixelFormat::RGB565 ? src.key_ & 0xFFFF : src.key_ & 0xFFFFFF;
  state.alpha = src.alpha_;
  state.rgb565 = format_ == vt::PixelFormat::RGB565;
  state.blends = !exact && (!src.mask_.empty() || (src.alpha_ > 0 && src.alpha_ < 100));

  std::vector<BlitInstance> batch;
  RECT bounds{};
  bool drew = false;
  auto flush = [&]() {
    if (batch.empty()) return;
    if (!src.EnsureTexture() || !EnsureFramebuffer()) {
      batch.clear();
      return;
    }
    state.mask = src.mask_.empty() ? 0 : src.maskTexture_;
    GLuint from = src.texture_;
    if (self) {
      // The source as it is before this draw.
      Scratch& snap = device_->ScratchOf(0, width_, height_);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, snap.framebuffer);
      glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      from = snap.texture;
    }
    GLuint destCopy = 0;
    if (state.blends) {
      const int w = bounds.right - bounds.left;
      const int h = bounds.bottom - bounds.top;
      Scratch& copy = device_->ScratchOf(1, w, h);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copy.framebuffer);
      glBlitFramebuffer(bounds.left, bounds.top, bounds.right, bounds.bottom, 0, 0, w, h, GL_COLOR_BUFFER_BIT,
                        GL_NEAREST);
      destCopy = copy.texture;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    device_->DrawBlits(from, src.width_, src.height_, state, destCopy, bounds.left, bounds.top, width_, height_,
                       batch.data(), batch.size());
    batch.clear();
    drew = true;
  };

  for (std::size_t i = 0; i < count; ++i) {
    const RECT clip = Intersect(d[i], Whole(width_, height_));
    if (Empty(clip) || Empty(s[i])) continue;
    if (!FitsGpu(d[i], s[i])) {
      flush();
      if (drew) TextureChanged();
      drew = false;
      BlitInMemory(src, d[i], s[i], exact);
      continue;
    }
    // A blend reads the destination as it was before the draw, and a blit into itself reads the
    // source so: a rectangle that must see an earlier one's pixels starts a new draw.
    if (!batch.empty() && (self || (state.blends && [&] {
          for (const BlitInstance& b : batch) {
            if (Overlaps(clip, RECT{b.clip[0], b.clip[1], b.clip[2], b.clip[3]})) return true;
          }
          return false;
        }()))) {
      flush();
    }
    if (batch.empty()) {
      bounds = clip;
    } else {
      bounds = RECT{std::min(bounds.left, clip.left), std::min(bounds.top, clip.top),
                    std::max(bounds.right, clip.right), std::max(bounds.bottom, clip.bottom)};
    }
    batch.push_back(BlitInstance{{static_cast<GLint>(d[i].left), static_cast<GLint>(d[i].top),
                                  static_cast<GLint>(d[i].right - d[i].left), static_cast<GLint>(d[i].bottom - d[i].top)},
                                 {static_cast<GLint>(s[i].left), static_cast<GLint>(s[i].top),
                                  static_cast<GLint>(s[i].right - s[i].left), static_cast<GLint>(s[i].bottom - s[i].top)},
                                 {static_cast<GLint>(clip.left), static_cast<GLint>(clip.top),
                                  static_cast<GLint>(clip.right), static_cast<GLint>(clip.bottom)}});
  }
  flush();
  if (drew) TextureChanged();
  return true;
}

bool DepthSurface::Blt(ISURFACE* src, const RECT* dest, const RECT* srcRect) {
  BlitJob job(*this, src, Ready());
  RECT d{};
  RECT s{};
  if (!job.ok() || !job.Rects(dest, srcRect, d, s)) return false;
  if (Empty(d) || Empty(s)) return true;
  BlitPairs(job.Source(), &d, &s, 1, false);
  Changed();
  return true;
}

bool DepthSurface::BltFast(ISURFACE* src, int x, int y, const RECT* srcRect) {
  return BlitAt(src, x, y, srcRect, false);
}

bool DepthSurface::CopyRect(ISURFACE* src, int x, int y, const RECT* srcRect) {
  return BlitAt(src, x, y, srcRect, true);
}

bool DepthSurface::BlitAt(ISURFACE* src, int x, int y, const RECT* srcRect, bool exact) {
  BlitJob job(*this, src, Ready());
  if (!job.ok()) return false;
  const RECT s = srcRect ? *srcRect : RECT{0, 0, job.Source().width_, job.Source().height_};
  if (Inverted(s)) return false;
  const RECT d{x, y, x + (s.right - s.left), y + (s.bottom - s.top)};
  BlitPairs(job.Source(), &d, &s, 1, exact);
  Changed();
  return true;
}

// The n-th destination rectangle shows the n-th source rectangle; lists of different lengths draw
// their common pairs and answer false.
bool DepthSurface::BltBatch(ISURFACE* src, const MvRegion& dest, const MvRegion& srcRects) {
  BlitJob job(*this, src, Ready());
  if (!job.ok()) return false;
  bool all = dest.GetCount() == srcRects.GetCount();
  std::vector<RECT> ds;
  std::vector<RECT> ss;
  POSITION dp = dest.GetHeadPosition();
  POSITION sp = srcRects.GetHeadPosition();
  while (dp && sp) {
    const RECT d = dest.GetNext(dp);
    const RECT s = srcRects.GetNext(sp);
    if (Inverted(d) || Inverted(s)) {
      all = false;
      continue;
    }
    if (Empty(d) || Empty(s)) continue;
    ds.push_back(d);
    ss.push_back(s);
  }
  BlitPairs(job.Source(), ds.data(), ss.data(), ds.size(), false);
  Changed();
  return all;
}

// What BltTransform and BltEffect hand their per-pixel work.
struct OpBlit {
  MemoryView view;  // the source
  MemoryView out;   // this surface
  RECT d, s;
  int dw, dh, sw, sh;
  RECT within;  // the part of s inside the source
};

// A pixel operation asks about each destination pixel on the CPU, so these blits run on the memory
// copies: a plain blit outside the operation's region, perPixel inside it.
template <class Op, class PerPixel>
bool DepthSurface::BlitThroughOp(ISURFACE* src, const RECT* dest, const RECT* srcRect, Op& op, PerPixel perPixel) {
  BlitJob job(*this, src, Ready());
  RECT d{};
  RECT s{};
  if (!job.ok() || !job.Rects(dest, srcRect, d, s)) return false;
  if (Empty(d) || Empty(s)) return true;
  DepthSurface& source = job.Source();
  EnsureMemory();
  source.EnsureMemory();
  MemoryView view = source.View();
  std::vector<std::uint32_t> copy;
  if (&source == this) {
    copy = pixels_;
    view.pixels = reinterpret_cast<std::uint8_t*>(copy.data());
  }
  const RECT clip = Intersect(d, RECT{0, 0, width_, height_});
  op.Update();
  const MemoryView out = View();
  const MvRegion rest = Outside(clip, op.region);
  for (POSITION pos = rest.GetHeadPosition(); pos;) PixelBlit(out, view, d, s, rest.GetNext(pos), false);
  const OpBlit blit{view, out, d, s, d.right - d.left, d.bottom - d.top, s.right - s.left, s.bottom - s.top,
                    Intersect(s, Whole(view.width, view.height))};
  const MvRegion parts = Disjoint(op.region);
  for (POSITION pos = parts.GetHeadPosition(); pos;) {
    const RECT r = Intersect(parts.GetNext(pos), clip);
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) perPixel(blit, x, y);
    }
  }
  MemoryChanged();
  Changed();
  return true;
}

bool DepthSurface::BltTransform(ISURFACE* src, const RECT* dest, const RECT* srcRect, MvTransform* transform) {
  if (!transform) return Blt(src, dest, srcRect);
  return BlitThroughOp(src, dest, srcRect, *transform, [&](const OpBlit& b, int x, int y) {
    const RECT& within = b.within;
    if (Empty(within)) return;
    CPoint at(x, y);
    std::uint32_t result = 0;
    if (!transform->Apply(x, y, at, &result, 0)) at = CPoint(x, y);
    const int sx = std::clamp(px::MapAxis(at.x, b.d.left, b.dw, b.s.left, b.sw), static_cast<int>(within.left),
                              static_cast<int>(within.right) - 1);
    const int sy = std::clamp(px::MapAxis(at.y, b.d.top, b.dh, b.s.top, b.sh), static_cast<int>(within.top),
                              static_cast<int>(within.bottom) - 1);
    const std::uint32_t raw = px::Get(b.view, sx, sy);
    px::Draw(b.out, x, y, raw, px::Weight(b.view, sx, sy, raw));
  });
}

bool DepthSurface::BltEffect(ISURFACE* src, const RECT* dest, const RECT* srcRect, MvLightingEffect* effect) {
  if (!effect) return Blt(src, dest, srcRect);
  return BlitThroughOp(src, dest, srcRect, *effect, [&](const OpBlit& b, int x, int y) {
    const int sx = px::MapAxis(x, b.d.left, b.dw, b.s.left, b.sw);
    const int sy = px::MapAxis(y, b.d.top, b.dh, b.s.top, b.sh);
    if (sx < 0 || sy < 0 || sx >= b.view.width || sy >= b.view.height) return;
    std::uint32_t raw = px::Get(b.view, sx, sy);
    const int weight = px::Weight(b.view, sx, sy, raw);
    if (weight == 0) return;
    int level = 100;
    std::uint32_t lit = 0;
    const std::uint32_t colour = b.view.format == vt::PixelFormat::RGB565 ? raw : raw & 0xFFFFFF;
    if (effect->Apply(x, y, level, &lit, vt::gdi::FromPixel(colour, b.view.format))) {
      raw = vt::gdi::ToPixel(static_cast<COLORREF>(lit & 0xFFFFFF), b.out.format);
    }
    px::Draw(b.out, x, y, raw, weight);
  });
}

}  // namespace depth
