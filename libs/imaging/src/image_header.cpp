#include "image_header.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "byte_order.h"
#include "tga_decoder.h"
#include "vantor/rgb_image.h"

namespace vt::imaging {
namespace {

bool Starts(const std::uint8_t* data, std::size_t size, const char* magic, std::size_t n) {
  return size >= n && std::memcmp(data, magic, n) == 0;
}

bool SetSize(long long w, long long h, ImageHeader& out) {
  if (w < 1 || h < 1 || w > kMaxImageSide || h > kMaxImageSide) return false;
  out.width = static_cast<int>(w);
  out.height = static_cast<int>(h);
  return true;
}

// The most picture a deflate stream can give per byte: a 258-byte match coded in two bits.
constexpr unsigned long long kDeflateRatio = 1032;

bool ReadPng(const std::uint8_t* d, std::size_t size, std::size_t fileSize, ImageHeader& out) {
  // Signature, then the first chunk must be IHDR of 13 bytes: width and height, big-endian, then
  // the bit depth and the colour type.
  if (size < 26 || Be32(d + 8) != 13 || std::memcmp(d + 12, "IHDR", 4) != 0) return false;
  const unsigned depth = d[24];
  const unsigned type = d[25];
  unsigned channels = 0;
  bool depthFits = depth == 8 || depth == 16;
  switch (type) {
    case 0:
      channels = 1, depthFits = depthFits || depth == 1 || depth == 2 || depth == 4;
      break;
    case 2:
      channels = 3;
      break;
    case 3:
      channels = 1, depthFits = depth == 1 || depth == 2 || depth == 4 || depth == 8;
      break;
    case 4:
      channels = 2;
      break;
    case 6:
      channels = 4;
      break;
    default:
      return false;
  }
  if (!depthFits || !SetSize(Be32(d + 16), Be32(d + 20), out)) return false;
  // The image data inflates to at least every pixel's bits (more with row filters and passes).
  const unsigned long long pixelBits = static_cast<unsigned long long>(out.width) *
                                       static_cast<unsigned long long>(out.height) * channels * depth;
  return pixelBits / 8 <= kDeflateRatio * fileSize;
}

// Bytes of pixels an uncompressed image of out's size needs at bitsPerPixel, rows padded to `align`.
unsigned long long PixelBytes(const ImageHeader& out, unsigned bitsPerPixel, unsigned align) {
  const unsigned long long row = (static_cast<unsigned long long>(out.width) * bitsPerPixel + 7) / 8;
  return (row + align - 1) / align * align * static_cast<unsigned long long>(out.height);
}

bool ReadBmp(const std::uint8_t* d, std::size_t size, std::size_t fileSize, ImageHeader& out) {
  if (size < 26) return false;
  const std::uint32_t infoSize = Le32(d + 14);
  std::uint32_t bits = 0;
  bool uncompressed = true;
  if (infoSize == 12) {
    if (!SetSize(Le16(d + 18), Le16(d + 20), out)) return false;
    bits = Le16(d + 24);
  } else {
    if (infoSize < 40 || infoSize > 256 || size < 34) return false;
    const auto w = static_cast<std::int32_t>(Le32(d + 18));
    const auto h = static_cast<std::int32_t>(Le32(d + 22));  // negative: rows stored top-down
    const long long absH = h < 0 ? -static_cast<long long>(h) : h;
    if (!SetSize(w, absH, out)) return false;
    bits = Le16(d + 28);
    const std::uint32_t compression = Le32(d + 30);
    uncompressed = compression == 0 || compression == 3;  // plain, or plain with bit fields
  }
  if (bits == 0 || bits > 32) return false;
  // Run-length codes have no such bound: their end-of-bitmap code leaves the rest of the picture
  // unset, so two bytes make a whole picture of any size. The loader walks them to their end first.
  const unsigned long long pixelsAt = std::max<unsigned long long>(Le32(d + 10), 14ULL + infoSize);
  return !uncompressed || pixelsAt + PixelBytes(out, bits, 4) <= fileSize;
}

// An LZW code is at least 3 bits and gives at most one string of the table, which never grows past
// 4096 entries, so a string is shorter than 4096 pixels.
bool GifCanHold(const ImageHeader& out, std::size_t fileSize) {
  const unsigned long long pixels =
      static_cast<unsigned long long>(out.width) * static_cast<unsigned long long>(out.height);
  return pixels * 3 <= 8ULL * 4096 * fileSize;
}

// The decoder gives the first frame at the frame's own size, not the logical screen's, so the
// size is the first image descriptor's: past the colour table and any extension blocks.
bool ReadGif(const std::uint8_t* d, std::size_t size, std::size_t fileSize, ImageHeader& out) {
  if (size < 13) return false;
  std::size_t at = 13;
  if (d[10] & 0x80) at += 3u << ((d[10] & 7) + 1);  // global colour table
  while (at < size) {
    const std::uint8_t block = d[at];
    if (block == 0x2C) {
      if (at + 9 > size) return false;
      return SetSize(Le16(d + at + 5), Le16(d + at + 7), out) && GifCanHold(out, fileSize);
    }
    if (block != 0x21 || at + 2 > size) return false;  // trailer, or damage, before any frame
    at += 2;                                           // introducer and label
    while (at < size && d[at] != 0) at += 1u + d[at];  // sub-blocks up to the terminator
    ++at;
  }
  return false;
}

bool IsStartOfFrame(std::uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool IsArithmetic(std::uint8_t startOfFrame) { return startOfFrame >= 0xC9 && startOfFrame != 0xCC; }

// Arithmetic coding has no floor: a few bytes may code a flat picture of any size, and a damaged
// file decodes to rows of zeros up to its claim. Such a file may claim this much picture (4 bytes a
// pixel), and no more.
constexpr unsigned long long kArithmeticBaseBytes = 24ULL << 20;
constexpr unsigned long long kArithmeticBytesPerFileByte = 4096;

// The frame header's size and components. Huffman codes give every 8 x 8 block of a scan at least
// one bit (its DC code), and a scan holds every block of some component; so the file must have a
// bit for each block of its smallest component.
bool ReadFrame(const std::uint8_t* d, std::size_t size, std::size_t fileSize, std::size_t at,
               ImageHeader& out) {
  if (at + 10 > size || !SetSize(Be16(d + at + 7), Be16(d + at + 5), out)) return false;
  const unsigned components = d[at + 9];
  if (components < 1 || components > 4 || at + 10 + 3 * components > size) return false;
  unsigned hMax = 0, vMax = 0;
  for (unsigned i = 0; i < components; ++i) {
    const unsigned h = d[at + 11 + 3 * i] >> 4, v = d[at + 11 + 3 * i] & 15;
    if (h < 1 || h > 4 || v < 1 || v > 4) return false;
    hMax = std::max(hMax, h);
    vMax = std::max(vMax, v);
  }
  if (IsArithmetic(d[at + 1])) {
    const auto pixels = static_cast<unsigned long long>(out.width) * static_cast<unsigned long long>(out.height);
    return 4 * pixels <= kArithmeticBaseBytes + kArithmeticBytesPerFileByte * fileSize;
  }
  const auto blocks = [](unsigned long long side, unsigned factor, unsigned max) {
    return ((side * factor + max - 1) / max + 7) / 8;
  };
  unsigned long long fewest = ~0ULL;
  for (unsigned i = 0; i < components; ++i) {
    const unsigned h = d[at + 11 + 3 * i] >> 4, v = d[at + 11 + 3 * i] & 15;
    fewest = std::min(fewest, blocks(static_cast<unsigned>(out.width), h, hMax) *
                                  blocks(static_cast<unsigned>(out.height), v, vMax));
  }
  return fewest <= 8ULL * fileSize;
}

// Walks the markers up to the first start-of-frame, which holds the size.
bool ReadJpeg(const std::uint8_t* d, std::size_t size, std::size_t fileSize, ImageHeader& out) {
  std::size_t at = 2;
  while (at + 4 <= size) {
    if (d[at] != 0xFF) return false;
    const std::uint8_t marker = d[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
      at += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return false;  // end, or image data before any frame
    const std::uint32_t length = Be16(d + at + 2);
    if (length < 2) return false;
    if (IsStartOfFrame(marker)) return length >= 8 && ReadFrame(d, size, fileSize, at, out);
    at += 2 + length;
  }
  return false;
}

// The decoder's own layout rules, then the file must hold what the layout claims.
bool ReadTga(const std::uint8_t* d, std::size_t size, std::size_t fileSize, ImageHeader& out) {
  TgaLayout l;
  if (!ReadTgaLayout(d, size, l) || l.dataAt > fileSize) return false;
  out.width = l.width;
  out.height = l.height;
  const unsigned long long pixels =
      static_cast<unsigned long long>(out.width) * static_cast<unsigned long long>(out.height);
  if (!l.runs) return l.dataAt + pixels * l.bytesPerPixel <= fileSize;
  // A run packet is a count byte and one pixel value for at most 128 pixels.
  return pixels <= 128 * ((fileSize - l.dataAt) / (1 + l.bytesPerPixel));
}

}  // namespace

bool ReadImageHeader(const std::uint8_t* data, std::size_t size, std::size_t fileSize, bool tgaByName,
                     ImageHeader& out) {
  out = ImageHeader{};
  if (!data) return false;
  bool ok = false;
  if (Starts(data, size, "\x89PNG\r\n\x1a\n", 8)) {
    out.format = ImageFormat::Png;
    ok = ReadPng(data, size, fileSize, out);
  } else if (Starts(data, size, "BM", 2)) {
    out.format = ImageFormat::Bmp;
    ok = ReadBmp(data, size, fileSize, out);
  } else if (Starts(data, size, "GIF87a", 6) || Starts(data, size, "GIF89a", 6)) {
    out.format = ImageFormat::Gif;
    ok = ReadGif(data, size, fileSize, out);
  } else if (Starts(data, size, "\xFF\xD8\xFF", 3)) {
    out.format = ImageFormat::Jpeg;
    ok = ReadJpeg(data, size, fileSize, out);
  } else if (tgaByName) {
    out.format = ImageFormat::Tga;
    ok = ReadTga(data, size, fileSize, out);
  }
  if (!ok) out = ImageHeader{};
  return ok;
}

bool NamesTga(const char* name) {
  if (!name) return false;
  const std::size_t n = std::strlen(name);
  return n >= 4 && strcasecmp(name + n - 4, ".tga") == 0;
}

}  // namespace vt::imaging
