#include "image_header.h"

#include <cstring>
#include <strings.h>

#include "vantor/rgb_image.h"

namespace vt::imaging {
namespace {

std::uint32_t Be16(const std::uint8_t* p) { return (std::uint32_t{p[0]} << 8) | p[1]; }
std::uint32_t Le16(const std::uint8_t* p) { return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8); }
std::uint32_t Be32(const std::uint8_t* p) { return (Be16(p) << 16) | Be16(p + 2); }
std::uint32_t Le32(const std::uint8_t* p) { return Le16(p) | (Le16(p + 2) << 16); }

bool Starts(const std::uint8_t* data, std::size_t size, const char* magic, std::size_t n) {
  return size >= n && std::memcmp(data, magic, n) == 0;
}

bool SetSize(long long w, long long h, ImageHeader& out) {
  if (w < 1 || h < 1 || w > kMaxImageSide || h > kMaxImageSide) return false;
  out.width = static_cast<int>(w);
  out.height = static_cast<int>(h);
  return true;
}

bool ReadPng(const std::uint8_t* d, std::size_t size, ImageHeader& out) {
  // Signature, then the first chunk must be IHDR of 13 bytes: width and height, big-endian.
  if (size < 24 || Be32(d + 8) != 13 || std::memcmp(d + 12, "IHDR", 4) != 0) return false;
  return SetSize(Be32(d + 16), Be32(d + 20), out);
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
  return !uncompressed || 14ULL + infoSize + PixelBytes(out, bits, 4) <= fileSize;
}

// The decoder gives the first frame at the frame's own size, not the logical screen's, so the
// size is the first image descriptor's: past the colour table and any extension blocks.
bool ReadGif(const std::uint8_t* d, std::size_t size, ImageHeader& out) {
  if (size < 13) return false;
  std::size_t at = 13;
  if (d[10] & 0x80) at += 3u << ((d[10] & 7) + 1);  // global colour table
  while (at < size) {
    const std::uint8_t block = d[at];
    if (block == 0x2C) {
      if (at + 9 > size) return false;
      return SetSize(Le16(d + at + 5), Le16(d + at + 7), out);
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

// Walks the markers up to the first start-of-frame, which holds the size.
bool ReadJpeg(const std::uint8_t* d, std::size_t size, ImageHeader& out) {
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
    if (IsStartOfFrame(marker)) {
      if (length < 7 || at + 9 > size) return false;
      return SetSize(Be16(d + at + 7), Be16(d + at + 5), out);
    }
    at += 2 + length;
  }
  return false;
}

bool ReadTga(const std::uint8_t* d, std::size_t size, std::size_t fileSize, ImageHeader& out) {
  if (size < 18) return false;
  const std::uint8_t mapType = d[1];
  const std::uint8_t type = d[2];
  const std::uint8_t depth = d[16];
  const bool knownType = type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11;
  const bool knownDepth = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
  if (mapType > 1 || !knownType || !knownDepth) return false;
  if (!SetSize(Le16(d + 12), Le16(d + 14), out)) return false;
  const bool uncompressed = type < 9;
  return !uncompressed || 18ULL + d[0] + PixelBytes(out, depth, 1) <= fileSize;
}

}  // namespace

bool ReadImageHeader(const std::uint8_t* data, std::size_t size, std::size_t fileSize, bool tgaByName,
                     ImageHeader& out) {
  out = ImageHeader{};
  if (!data) return false;
  bool ok = false;
  if (Starts(data, size, "\x89PNG\r\n\x1a\n", 8)) {
    out.format = ImageFormat::Png;
    ok = ReadPng(data, size, out);
  } else if (Starts(data, size, "BM", 2)) {
    out.format = ImageFormat::Bmp;
    ok = ReadBmp(data, size, fileSize, out);
  } else if (Starts(data, size, "GIF87a", 6) || Starts(data, size, "GIF89a", 6)) {
    out.format = ImageFormat::Gif;
    ok = ReadGif(data, size, out);
  } else if (Starts(data, size, "\xFF\xD8\xFF", 3)) {
    out.format = ImageFormat::Jpeg;
    ok = ReadJpeg(data, size, out);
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

const char* SdlTypeName(ImageFormat format) {
  switch (format) {
    case ImageFormat::Png: return "PNG";
    case ImageFormat::Bmp: return "BMP";
    case ImageFormat::Tga: return "TGA";
    case ImageFormat::Gif:  // decoded by gif_decoder.cpp
    case ImageFormat::Jpeg:  // decoded by jpeg_decoder.cpp
    case ImageFormat::Unknown: break;
  }
  return "";
}

}  // namespace vt::imaging
