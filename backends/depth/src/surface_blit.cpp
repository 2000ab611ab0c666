// The depth surface's blits (Blt, BltFast, CopyRect, BltBatch on the GPU; BltTransform and
// BltEffect in memory): clipping to both surfaces, scaling, batches. Blits are queued and drawn
// together, one instanced draw for every blit from one source into one destination until
// something else touches either: a frame's sprites of one picture are one draw. Without
// framebuffer fetch a blend reads a copy of the destination taken before the draw, so blended
// blits that overlap start a new draw.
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
  BlitState state;
  state.exact = exact;
  state.keyed = src.keyed_;
  state.key = format_ == vt::PixelFormat::RGB565 ? src.key_ & 0xFFFF : src.key_ & 0xFFFFFF;
  state.alpha = src.alpha_;
  state.rgb565 = format_ == vt::PixelFormat::RGB565;
  state.blends = !exact && (!src.mask_.empty() || (src.alpha_ > 0 && src.alpha_ < 100));
  for (std::size_t i = 0; i < count; ++i) {
    const RECT clip = Intersect(d[i], Whole(width_, height_));
    if (Empty(clip) || Empty(s[i])) continue;
    if (!FitsGpu(d[i], s[i])) {
      BlitInMemory(src, d[i], s[i], exact);
      continue;
    }
    const BlitInstance blit{{static_cast<GLint>(d[i].left), static_cast<GLint>(d[i].top),
                             static_cast<GLint>(d[i].right - d[i].left), static_cast<GLint>(d[i].bottom - d[i].top)},
                            {static_cast<GLint>(s[i].left), static_cast<GLint>(s[i].top),
                             static_cast<GLint>(s[i].right - s[i].left), static_cast<GLint>(s[i].bottom - s[i].top)},
                            {static_cast<GLint>(clip.left), static_cast<GLint>(clip.top),
                             static_cast<GLint>(clip.right), static_cast<GLint>(clip.bottom)}};
    if (&src == this) {
      BlitIntoItself(state, blit);
    } else {
      device_->Queue(this, &src, state, blit);
    }
    TextureChanged();
  }
  return true;
}

// The source is read as it is before the draw, and so is the destination where a blend reads it
// without framebuffer fetch.
void DepthSurface::BlitIntoItself(const BlitState& blitState, const BlitInstance& blit) {
  if (!EnsureFramebuffer()) return;
  BlitState state = blitState;
  state.mask = mask_.empty() ? 0 : maskTexture_;
  Scratch& snap = device_->ScratchOf(0, width_, height_);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, snap.framebuffer);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  const GLuint destCopy = state.blends && !device_->Fetches() ? snap.texture : 0;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  device_->DrawBlits(snap.texture, width_, height_, state, destCopy, 0, 0, width_, height_, &blit, 1);
}

void Device::Queue(DepthSurface* dest, DepthSurface* src, const BlitState& state, const BlitInstance& blit) {
  const RECT clip{blit.clip[0], blit.clip[1], blit.clip[2], blit.clip[3]};
  PendingBlits& p = pending_;
  bool joins = !p.instances.empty() && p.dest == dest && p.src == src && p.state == state;
  if (joins && state.blends && !fetch_) {
    // Without fetch a blend reads a copy taken before the draw: it must not overlap an earlier one.
    for (const BlitInstance& b : p.instances) {
      if (Overlaps(clip, RECT{b.clip[0], b.clip[1], b.clip[2], b.clip[3]})) {
        joins = false;
        break;
      }
    }
  }
  if (!joins) {
    Flush();
    p.dest = dest;
    p.src = src;
    p.state = state;
    p.bounds = clip;
  } else {
    p.bounds = RECT{std::min(p.bounds.left, clip.left), std::min(p.bounds.top, clip.top),
                    std::max(p.bounds.right, clip.right), std::max(p.bounds.bottom, clip.bottom)};
  }
  p.instances.push_back(blit);
}

void Device::Flush() {
  if (pending_.instances.empty()) return;
  PendingBlits p;
  std::swap(p, pending_);
  DepthSurface& src = *p.src;
  DepthSurface& dest = *p.dest;
  if (!src.EnsureTexture() || !dest.EnsureFramebuffer()) return;
  BlitState state = p.state;
  state.mask = src.mask_.empty() ? 0 : src.maskTexture_;
  GLuint destCopy = 0;
  if (state.blends && !fetch_) {
    const int w = p.bounds.right - p.bounds.left;
    const int h = p.bounds.bottom - p.bounds.top;
    Scratch& copy = ScratchOf(1, w, h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, dest.framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copy.framebuffer);
    glBlitFramebuffer(p.bounds.left, p.bounds.top, p.bounds.right, p.bounds.bottom, 0, 0, w, h, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    destCopy = copy.texture;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, dest.framebuffer_);
  DrawBlits(src.texture_, src.width_, src.height_, state, destCopy, p.bounds.left, p.bounds.top, dest.width_,
            dest.height_, p.instances.data(), p.instances.size());
  // The next queue reuses the storage.
  p.instances.clear();
  std::swap(p.instances, pending_.instances);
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
