// Span tables: the drawn runs of each row of each tile column, found once so that keyed and
// masked blits neither test the key nor read the mask where nothing shows or everything does.
#include <algorithm>
#include <vector>

#include "blit/blit.h"
#include "blit/rows.h"

namespace plane::blit {
namespace {

// 0 transparent, 255 opaque, anything else partial: the pixel's weight before constant alpha.
int Weight(const Source& src, int x, int y) {
  const std::uint8_t* row = src.pixels.data + static_cast<std::ptrdiff_t>(y) * src.pixels.pitch;
  if (src.keyed) {
    const std::uint32_t p = src.pixels.format == vt::PixelFormat::RGB565
                                ? rows::Load16(row + 2 * x)
                                : rows::Load32(row + 4 * x) & rows::kColourBits32;
    if (p == KeyOf(src)) return 0;
  }
  if (!src.mask) return 255;
  return src.mask.data[static_cast<std::ptrdiff_t>(y) * src.mask.pitch + x];
}

enum class Kind : std::uint8_t { Clear, Opaque, Mixed };

Kind KindOf(int weight) { return weight == 0 ? Kind::Clear : weight == 255 ? Kind::Opaque : Kind::Mixed; }

struct Piece {
  int x, length;
  Kind kind;
};

// Short pieces cost more in calls than they save: a clear piece shorter than a vector step
// between drawn ones, or an opaque piece shorter than shortOpaque, becomes part of a mixed run
// (whose kernel handles every weight), and mixed runs grow to whole vector steps.
constexpr int kShortPiece = 8;
// The mask kernels copy whole opaque vector groups almost as fast as memcpy, so with a mask only
// long opaque runs are worth a run of their own.
constexpr int kShortOpaqueMasked = 64;

void Coalesce(std::vector<Piece>& pieces, int shortOpaque) {
  std::vector<Piece> out;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    Piece p = pieces[i];
    const bool inner = i > 0 && i + 1 < pieces.size();
    if ((p.kind == Kind::Opaque && p.length < shortOpaque) || (p.kind == Kind::Clear && p.length < kShortPiece && inner)) {
      p.kind = Kind::Mixed;
    }
    if (!out.empty() && out.back().kind == p.kind && p.kind != Kind::Clear) {
      out.back().length += p.length;
    } else {
      out.push_back(p);
    }
  }
  // Grow each mixed run to whole vector steps: into the clear piece after it, else the one
  // before it, else the opaque piece after it (the mixed kernel draws opaque pixels too).
  for (std::size_t i = 0; i < out.size(); ++i) {
    Piece& p = out[i];
    if (p.kind != Kind::Mixed) continue;
    auto missing = [&p] { return (kShortPiece - p.length % kShortPiece) % kShortPiece; };
    if (i + 1 < out.size() && out[i + 1].kind == Kind::Clear) {
      Piece& next = out[i + 1];
      const int grow = std::min(missing(), next.length);
      p.length += grow;
      next.x += grow;
      next.length -= grow;
    }
    if (i > 0 && out[i - 1].kind == Kind::Clear) {
      Piece& before = out[i - 1];
      const int grow = std::min(missing(), before.length);
      p.x -= grow;
      p.length += grow;
      before.length -= grow;
    }
    if (i + 1 < out.size() && out[i + 1].kind == Kind::Opaque) {
      Piece& next = out[i + 1];
      const int grow = std::min(missing(), next.length);
      p.length += grow;
      next.x += grow;
      next.length -= grow;
    }
  }
  pieces.clear();
  for (const Piece& p : out) {
    if (p.length > 0) pieces.push_back(p);
  }
}

}  // namespace

std::uint32_t KeyOf(const Source& src) {
  return src.pixels.format == vt::PixelFormat::RGB565 ? src.key & 0xFFFF : src.key & rows::kColourBits32;
}

bool SpanTable::Build(const Source& src, int tilesAcross, int tilesDown) {
  Clear();
  const ConstPixels& p = src.pixels;
  if (!p.data || p.width <= 0 || p.height <= 0 || p.width > 65535 || tilesAcross < 1 || tilesDown < 1) return false;
  width_ = p.width;
  height_ = p.height;
  tilesAcross_ = std::min(tilesAcross, p.width);
  tilesDown_ = std::min(tilesDown, p.height);
  keyed_ = src.keyed;
  key_ = KeyOf(src);
  mask_ = src.mask.data;
  rowStart_.reserve(static_cast<std::size_t>(height_) * tilesAcross_ + 1);
  std::vector<Piece> pieces;
  for (int y = 0; y < height_; ++y) {
    for (int tx = 0; tx < tilesAcross_; ++tx) {
      rowStart_.push_back(static_cast<std::uint32_t>(runs_.size()));
      pieces.clear();
      const int right = ColumnLeft(tx + 1);
      for (int x = ColumnLeft(tx); x < right;) {
        const Kind kind = KindOf(Weight(src, x, y));
        int end = x + 1;
        while (end < right && KindOf(Weight(src, end, y)) == kind) ++end;
        pieces.push_back(Piece{x, end - x, kind});
        x = end;
      }
      Coalesce(pieces, src.mask ? kShortOpaqueMasked : kShortPiece);
      for (const Piece& p : pieces) {
        if (p.kind != Kind::Clear) {
          runs_.push_back(Run{static_cast<std::uint16_t>(p.x), static_cast<std::uint16_t>(p.length), p.kind == Kind::Opaque});
        }
      }
    }
  }
  rowStart_.push_back(static_cast<std::uint32_t>(runs_.size()));
  return true;
}

void SpanTable::Clear() {
  width_ = height_ = tilesAcross_ = tilesDown_ = 0;
  keyed_ = false;
  key_ = 0;
  mask_ = nullptr;
  rowStart_.clear();
  runs_.clear();
}

bool SpanTable::Fits(const Source& src) const {
  return !Empty() && src.pixels.width == width_ && src.pixels.height == height_ && src.keyed == keyed_ &&
         (!keyed_ || KeyOf(src) == key_) && src.mask.data == mask_;
}

int SpanTable::ColumnOf(int x) const {
  int tx = static_cast<int>(static_cast<long long>(x) * tilesAcross_ / width_);
  while (tx + 1 < tilesAcross_ && ColumnLeft(tx + 1) <= x) ++tx;
  while (tx > 0 && ColumnLeft(tx) > x) --tx;
  return tx;
}

}  // namespace plane::blit
