#include "gif_decoder.h"

#include <array>

#include "vantor/rgb_image.h"

namespace vt::imaging {
namespace {

constexpr int kMaxCodes = 4096;

// Bytes of the file, read front to back; any read past the end marks the reader failed.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Ok() const { return ok_; }
  std::uint8_t Byte() {
    if (at_ >= size_) {
      ok_ = false;
      return 0;
    }
    return data_[at_++];
  }
  int Le16() {
    const int lo = Byte();
    return lo | (Byte() << 8);
  }
  void Skip(std::size_t n) {
    if (n > size_ - at_) ok_ = false;
    at_ = ok_ ? at_ + n : size_;
  }
  // Data sub-blocks up to their empty terminator, appended to out (or dropped when out is null).
  void SubBlocks(std::vector<std::uint8_t>* out) {
    for (std::uint8_t n = Byte(); ok_ && n != 0; n = Byte()) {
      if (n > size_ - at_) {
        ok_ = false;
        return;
      }
      if (out) out->insert(out->end(), data_ + at_, data_ + at_ + n);
      at_ += n;
    }
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

using Palette = std::vector<std::uint32_t>;

Palette ReadPalette(Reader& in, int flags) {
  Palette palette;
  if (!(flags & 0x80)) return palette;
  const int entries = 2 << (flags & 7);
  palette.reserve(static_cast<std::size_t>(entries));
  for (int i = 0; i < entries; ++i) {
    const std::uint32_t r = in.Byte(), g = in.Byte(), b = in.Byte();
    palette.push_back(0xFF000000u | (r << 16) | (g << 8) | b);
  }
  return palette;
}

// Walks the blocks after the first frame (extensions, later frames) up to the trailer, without
// decoding them: a file that ends before its trailer is cut short, whole as its first frame may be.
bool ReachesTrailer(Reader& in) {
  while (in.Ok()) {
    const std::uint8_t block = in.Byte();
    if (!in.Ok()) return false;
    if (block == 0x3B) return true;
    if (block == 0x21) {
      in.Byte();  // label
    } else if (block == 0x2C) {
      in.Skip(8);
      const int flags = in.Byte();
      if (flags & 0x80) in.Skip(3u << ((flags & 7) + 1));
      in.Byte();  // minimum code size
    } else {
      return false;
    }
    in.SubBlocks(nullptr);
  }
  return false;
}

// LZW codes of growing width, least significant bit first.
class CodeReader {
 public:
  explicit CodeReader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  int Next(int width) {
    while (bitCount_ < width) {
      if (at_ >= bytes_.size()) return -1;
      bits_ |= static_cast<std::uint32_t>(bytes_[at_++]) << bitCount_;
      bitCount_ += 8;
    }
    const int code = static_cast<int>(bits_ & ((1u << width) - 1));
    bits_ >>= width;
    bitCount_ -= width;
    return code;
  }

 private:
  const std::vector<std::uint8_t>& bytes_;
  std::size_t at_ = 0;
  std::uint32_t bits_ = 0;
  int bitCount_ = 0;
};

// Decodes colour indices until `indices` is full; false when the data ends first or is not LZW.
bool DecodeLzw(const std::vector<std::uint8_t>& data, int minCodeSize, std::vector<std::uint8_t>& indices) {
  std::array<std::uint16_t, kMaxCodes> prefix{};
  std::array<std::uint8_t, kMaxCodes> suffix{};
  std::array<std::uint8_t, kMaxCodes> first{};
  std::array<std::uint8_t, kMaxCodes> stack{};
  const int clear = 1 << minCodeSize;
  const int end = clear + 1;
  for (int i = 0; i < clear; ++i) {
    suffix[static_cast<std::size_t>(i)] = first[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  }
  int width = minCodeSize + 1;
  int next = clear + 2;
  int prev = -1;
  std::size_t out = 0;
  CodeReader codes(data);
  while (out < indices.size()) {
    const int code = codes.Next(width);
    if (code < 0 || code == end) return false;
    if (code == clear) {
      width = minCodeSize + 1;
      next = clear + 2;
      prev = -1;
      continue;
    }
    if (prev < 0) {
      if (code >= clear) return false;
      indices[out++] = static_cast<std::uint8_t>(code);
      prev = code;
      continue;
    }
    if (code > next || (code == next && next >= kMaxCodes)) return false;
    // A code one past the table is the previous string and its own first byte.
    const std::uint8_t head = code < next ? first[static_cast<std::size_t>(code)] : first[static_cast<std::size_t>(prev)];
    if (next < kMaxCodes) {
      prefix[static_cast<std::size_t>(next)] = static_cast<std::uint16_t>(prev);
      suffix[static_cast<std::size_t>(next)] = head;
      first[static_cast<std::size_t>(next)] = first[static_cast<std::size_t>(prev)];
      ++next;
      if (next == (1 << width) && width < 12) ++width;
    }
    std::size_t depth = 0;
    for (int c = code; c >= clear; c = prefix[static_cast<std::size_t>(c)]) stack[depth++] = suffix[static_cast<std::size_t>(c)];
    stack[depth++] = first[static_cast<std::size_t>(code)];
    while (depth > 0 && out < indices.size()) indices[out++] = stack[--depth];
    prev = code;
  }
  return true;
}

// Row r of the stored order is which row of the picture: interlaced frames come in four passes.
int PictureRow(int stored, int height, bool interlaced) {
  if (!interlaced) return stored;
  static constexpr int kStart[] = {0, 4, 2, 1};
  static constexpr int kStep[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    const int rows = kStart[pass] < height ? (height - kStart[pass] + kStep[pass] - 1) / kStep[pass] : 0;
    if (stored < rows) return kStart[pass] + stored * kStep[pass];
    stored -= rows;
  }
  return 0;
}

}  // namespace

bool DecodeGifFirstFrame(const std::uint8_t* data, std::size_t size, DecodedImage& out) {
  Reader in(data, size);
  in.Skip(10);  // signature, version and the screen size, which the frame does not need
  const int screenFlags = in.Byte();
  in.Skip(2);
  const Palette global = ReadPalette(in, screenFlags);
  int transparent = -1;
  while (in.Ok()) {
    const std::uint8_t block = in.Byte();
    if (block == 0x21) {
      const std::uint8_t label = in.Byte();
      std::vector<std::uint8_t> ext;
      in.SubBlocks(label == 0xF9 ? &ext : nullptr);
      if (label == 0xF9 && ext.size() >= 4 && (ext[0] & 1)) transparent = ext[3];
      continue;
    }
    if (block != 0x2C) return false;  // the trailer, or damage, before any frame
    in.Skip(4);
    const int w = in.Le16();
    const int h = in.Le16();
    const int flags = in.Byte();
    const Palette local = ReadPalette(in, flags);
    const int minCodeSize = in.Byte();
    std::vector<std::uint8_t> lzw;
    in.SubBlocks(&lzw);
    const Palette& palette = local.empty() ? global : local;
    if (!in.Ok() || w < 1 || h < 1 || w > kMaxImageSide || h > kMaxImageSide || palette.empty() ||
        minCodeSize < 2 || minCodeSize > 8 || !ReachesTrailer(in)) {
      return false;
    }
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    if (!DecodeLzw(lzw, minCodeSize, indices)) return false;
    out.width = w;
    out.height = h;
    out.hasAlpha = transparent >= 0;
    out.pixels.assign(indices.size(), 0);
    const bool interlaced = (flags & 0x40) != 0;
    for (int row = 0; row < h; ++row) {
      const std::uint8_t* from = indices.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(w);
      std::uint32_t* to = out.pixels.data() + static_cast<std::size_t>(PictureRow(row, h, interlaced)) * static_cast<std::size_t>(w);
      for (int x = 0; x < w; ++x) {
        const int index = from[x];
        if (index == transparent) continue;  // stays 0: transparent black
        to[x] = index < static_cast<int>(palette.size()) ? palette[static_cast<std::size_t>(index)] : 0xFF000000u;
      }
    }
    return true;
  }
  return false;
}

}  // namespace vt::imaging
