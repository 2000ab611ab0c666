// The TGA decoder: header, colour map, then the pixel values, plain or in run-length packets.
#include "tga_decoder.h"

#include "byte_order.h"
#include "vantor/rgb_image.h"

namespace vt::imaging {
namespace {

bool ColourDepth(unsigned bits) { return bits == 15 || bits == 16 || bits == 24 || bits == 32; }

std::uint32_t Expand5(std::uint32_t v) { return (v << 3) | (v >> 2); }

// One colour of 15, 16, 24 or 32 bits (blue first). The top bit of a 16-bit colour is alpha only
// when the header gives the picture an alpha bit; every 32-bit colour carries alpha.
std::uint32_t Colour(const std::uint8_t* p, unsigned bits, bool alphaBit) {
  if (bits == 24) return 0xFF000000u | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
  if (bits == 32)
    return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
  const std::uint32_t v = Le16(p);
  const std::uint32_t alpha = bits == 16 && alphaBit && !(v & 0x8000) ? 0 : 0xFF000000u;
  return alpha | (Expand5((v >> 10) & 31) << 16) | (Expand5((v >> 5) & 31) << 8) | Expand5(v & 31);
}

// Turns one stored pixel value into a colour; false for an index outside the map.
bool Pixel(const TgaLayout& l, const std::vector<std::uint32_t>& map, const std::uint8_t* p,
           std::uint32_t& colour) {
  switch (l.kind) {
    case 1: {
      const std::uint32_t index = l.depth == 8 ? p[0] : Le16(p);
      if (index < l.mapFirst || index - l.mapFirst >= map.size()) return false;
      colour = map[index - l.mapFirst];
      return true;
    }
    case 2:
      colour = Colour(p, l.depth, l.alphaBit);
      return true;
    default: {
      const std::uint32_t alpha = l.depth == 16 ? std::uint32_t{p[1]} << 24 : 0xFF000000u;
      colour = alpha | (std::uint32_t{p[0]} * 0x010101u);
      return true;
    }
  }
}

}  // namespace

bool ReadTgaLayout(const std::uint8_t* d, std::size_t size, TgaLayout& out) {
  if (size < 18) return false;
  const unsigned mapType = d[1], type = d[2];
  out.kind = type & 7;  // 8 added: run-length encoded
  out.runs = type > 8;
  out.depth = d[16];
  out.bytesPerPixel = (out.depth + 7) / 8;
  out.alphaBit = (d[17] & 15) != 0;
  out.rightToLeft = (d[17] & 0x10) != 0;
  out.topDown = (d[17] & 0x20) != 0;
  out.hasMap = mapType == 1;
  out.mapFirst = Le16(d + 3);
  out.mapLength = Le16(d + 5);
  out.mapDepth = d[7];
  out.width = static_cast<int>(Le16(d + 12));
  out.height = static_cast<int>(Le16(d + 14));
  const bool indexOrGrey = out.depth == 8 || out.depth == 16;
  const bool known = (out.kind == 1 && out.hasMap && out.mapLength > 0 && indexOrGrey) ||
                     (out.kind == 2 && ColourDepth(out.depth)) || (out.kind == 3 && indexOrGrey);
  // The descriptor's top bits ask for interleaved rows.
  if (!known || (type != out.kind && type != out.kind + 8) || mapType > 1 ||
      (out.hasMap && !ColourDepth(out.mapDepth)) || (d[17] & 0xC0) != 0 || out.width < 1 || out.height < 1 ||
      out.width > kMaxImageSide || out.height > kMaxImageSide) {
    return false;
  }
  out.mapAt = 18 + std::size_t{d[0]};
  out.dataAt = out.mapAt + (out.hasMap ? out.mapLength * std::size_t{(out.mapDepth + 7) / 8} : 0);
  out.hasAlpha = (out.kind == 1 && (out.mapDepth == 32 || (out.mapDepth == 16 && out.alphaBit))) ||
                 (out.kind == 2 && (out.depth == 32 || (out.depth == 16 && out.alphaBit))) ||
                 (out.kind == 3 && out.depth == 16);
  return true;
}

bool DecodeTga(const std::uint8_t* data, std::size_t size, DecodedImage& out) {
  if (!data) return false;
  TgaLayout l;
  out = DecodedImage{};
  if (!ReadTgaLayout(data, size, l) || l.dataAt > size) return false;
  out.width = l.width;
  out.height = l.height;
  out.hasAlpha = l.hasAlpha;
  std::vector<std::uint32_t> map;
  if (l.kind == 1) {  // other kinds may carry a map they do not use
    const std::size_t entryBytes = (l.mapDepth + 7) / 8;
    map.reserve(l.mapLength);
    for (unsigned i = 0; i < l.mapLength; ++i)
      map.push_back(Colour(data + l.mapAt + i * entryBytes, l.mapDepth, l.alphaBit));
  }
  std::size_t at = l.dataAt;
  const std::size_t w = static_cast<std::size_t>(out.width), h = static_cast<std::size_t>(out.height);
  const std::size_t total = w * h;
  // Check that the data is all there before paying for the picture: a plain picture's size is
  // known, and walking run-length packets costs nothing.
  if (!l.runs && total * l.bytesPerPixel > size - at) return false;
  if (l.runs) {
    std::size_t covered = 0, walk = at;
    while (covered < total) {
      if (walk >= size) return false;
      const std::size_t count = (data[walk] & 0x7Fu) + 1;
      const std::size_t bytes = (data[walk] & 0x80) ? l.bytesPerPixel : count * l.bytesPerPixel;
      if (count > total - covered || bytes > size - walk - 1) return false;
      covered += count;
      walk += 1 + bytes;
    }
  }
  out.pixels.assign(total, 0);
  // Stored pixel i goes to the picture's row and column that the origin bits give it.
  std::size_t i = 0;
  const auto put = [&](std::uint32_t colour) {
    const std::size_t row = i / w, col = i % w;
    const std::size_t y = l.topDown ? row : h - 1 - row;
    const std::size_t x = l.rightToLeft ? w - 1 - col : col;
    out.pixels[y * w + x] = colour;
    ++i;
  };
  std::uint32_t colour = 0;
  while (i < total) {
    if (!l.runs) {
      if (!Pixel(l, map, data + at, colour)) return false;
      at += l.bytesPerPixel;
      put(colour);
      continue;
    }
    const std::size_t count = (data[at] & 0x7Fu) + 1;
    const bool run = (data[at] & 0x80) != 0;
    ++at;
    for (std::size_t k = 0; k < count; ++k) {
      if ((!run || k == 0) && !Pixel(l, map, data + at, colour)) return false;
      if (!run || k + 1 == count) at += l.bytesPerPixel;
      put(colour);
    }
  }
  return true;
}

}  // namespace vt::imaging
