// Writers of test images: each encodes a picture we know into one variant of a format (PNG of
// every colour type, TGA of every kind, GIF, BMP RLE, JPEG through libjpeg's compressor) and says
// which pixels a loader must give for it, worked out here from the bytes written rather than by
// any decoder.
#pragma once

#include <jpeglib.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace imgtest {

using Bytes = std::vector<std::uint8_t>;

// 0xAARRGGBB pixels, rows top to bottom.
struct Picture {
  int w = 0, h = 0;
  std::vector<std::uint32_t> argb;
  std::uint32_t At(int x, int y) const { return argb[static_cast<std::size_t>(y * w + x)]; }
};

// An encoded file and what a loader must make of it.
struct Encoded {
  Bytes bytes;
  std::vector<std::uint32_t> pixels;
  bool hasAlpha = false;
};

inline std::uint8_t A(std::uint32_t c) { return static_cast<std::uint8_t>(c >> 24); }
inline std::uint8_t R(std::uint32_t c) { return static_cast<std::uint8_t>(c >> 16); }
inline std::uint8_t G(std::uint32_t c) { return static_cast<std::uint8_t>(c >> 8); }
inline std::uint8_t B(std::uint32_t c) { return static_cast<std::uint8_t>(c); }
inline std::uint32_t Argb(unsigned a, unsigned r, unsigned g, unsigned b) {
  return a << 24 | r << 16 | g << 8 | b;
}

// 5 x 3, no two rows or columns alike (a flip shows), a run of equal pixels (a run-length packet
// forms) and alpha of 0, 0x80 and 0xFF. Channels are 0, 0x84 or 0xFF, which 5 bits hold exactly.
inline Picture KnownPicture() {
  constexpr std::uint32_t O = 0xFF000000, Rd = 0xFFFF0000, Gn = 0xFF008400, Bl = 0x800000FF, Wh = 0xFFFFFFFF,
                          Cl = 0x00848484, Yl = 0xFFFFFF00, Mg = 0x80FF00FF;
  Picture p{5, 3, {}};
  p.argb = {Rd, Rd, Rd, Gn, Bl,  //
            Wh, Cl, O,  Yl, Yl,  //
            Mg, Bl, Gn, O,  Wh};
  return p;
}

inline void Put16Le(Bytes& b, unsigned v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void Put32Le(Bytes& b, std::uint32_t v) {
  Put16Le(b, v & 0xFFFF);
  Put16Le(b, v >> 16);
}
inline void Put32Be(Bytes& b, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
}

// ---------------------------------------------------------------------------------------------
// PNG
// ---------------------------------------------------------------------------------------------
inline void PngChunk(Bytes& out, const char* type, const Bytes& data) {
  Put32Be(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
  Put32Be(out, static_cast<std::uint32_t>(crc));
}

inline Bytes Deflate(const Bytes& raw, int level = 6) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  Bytes out(size);
  compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), level);
  out.resize(size);
  return out;
}

struct PngForm {
  const char* name;
  int colourType;  // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
  int depth;
  bool transparentColour = false;  // a tRNS chunk (types 0, 2, 3)
  bool interlaced = false;
  bool ancillary = true;  // cHRM, bKGD, pHYs, tEXt and tIME before the image data
};

// The samples of one pixel as the form stores them, and the pixel a loader makes of them.
struct PngPixel {
  std::vector<unsigned> samples;
  std::uint32_t argb;
};

// The picture in the form: grey forms hold the green channel (at low depths, the nearest of the
// few levels), forms without alpha are opaque, palette forms index the picture's colours. A tRNS
// names the colour of the picture's top-left pixel (or the palette's alphas) as transparent.
inline Encoded PngFile(const PngForm& f, const Picture& p = KnownPicture()) {
  const unsigned maxSample = (1u << f.depth) - 1;
  const auto scaled = [&](unsigned v8) { return f.depth == 16 ? v8 * 257 : v8 * maxSample / 255; };
  const auto to8 = [&](unsigned s) { return f.depth == 16 ? s / 257 : s * 255 / maxSample; };
  std::vector<std::uint32_t> palette;
  std::vector<PngPixel> pixels;
  for (std::uint32_t c : p.argb) {
    PngPixel px;
    switch (f.colourType) {
      case 0: {
        const unsigned s = scaled(G(c));
        px = {{s}, Argb(255, to8(s), to8(s), to8(s))};
        break;
      }
      case 2:
        px = {{scaled(R(c)), scaled(G(c)), scaled(B(c))}, c | 0xFF000000u};
        break;
      case 3: {
        if (std::find(palette.begin(), palette.end(), c) == palette.end()) palette.push_back(c);
        const auto index = static_cast<unsigned>(std::find(palette.begin(), palette.end(), c) - palette.begin());
        px = {{index}, f.transparentColour ? c : (c | 0xFF000000u)};
        break;
      }
      case 4:
        px = {{scaled(G(c)), scaled(A(c))}, Argb(A(c), G(c), G(c), G(c))};
        break;
      default:
        px = {{scaled(R(c)), scaled(G(c)), scaled(B(c)), scaled(A(c))}, c};
        break;
    }
    pixels.push_back(px);
  }
  Encoded e;
  e.hasAlpha = f.colourType == 4 || f.colourType == 6 || f.transparentColour;
  for (const PngPixel& px : pixels) e.pixels.push_back(px.argb);
  if (f.transparentColour && f.colourType != 3) {  // every pixel of the top-left one's colour
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      if (pixels[i].samples == pixels[0].samples) e.pixels[i] &= 0x00FFFFFFu;
    }
  }
  // Scanlines, filter type 0, for the whole picture or for each pass of Adam7.
  struct Pass {
    int x0, y0, dx, dy;
  };
  const std::vector<Pass> passes =
      f.interlaced ? std::vector<Pass>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                       {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}
                   : std::vector<Pass>{{0, 0, 1, 1}};
  Bytes raw;
  for (const Pass& pass : passes) {
    if (pass.x0 >= p.w || pass.y0 >= p.h) continue;  // an empty pass has no rows at all
    for (int y = pass.y0; y < p.h; y += pass.dy) {
      raw.push_back(0);
      std::uint32_t bits = 0;
      int count = 0;
      for (int x = pass.x0; x < p.w; x += pass.dx) {
        for (unsigned s : pixels[static_cast<std::size_t>(y * p.w + x)].samples) {
          bits = bits << f.depth | s;
          for (count += f.depth; count >= 8; count -= 8)
            raw.push_back(static_cast<std::uint8_t>(bits >> (count - 8)));
        }
      }
      if (count > 0) raw.push_back(static_cast<std::uint8_t>(bits << (8 - count)));
    }
  }

  Bytes& b = e.bytes;
  b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes ihdr;
  Put32Be(ihdr, static_cast<std::uint32_t>(p.w));
  Put32Be(ihdr, static_cast<std::uint32_t>(p.h));
  ihdr.insert(ihdr.end(), {static_cast<std::uint8_t>(f.depth), static_cast<std::uint8_t>(f.colourType), 0, 0,
                           static_cast<std::uint8_t>(f.interlaced ? 1 : 0)});
  PngChunk(b, "IHDR", ihdr);
  const auto sample16 = [&](unsigned s) {
    return Bytes{static_cast<std::uint8_t>(s >> 8), static_cast<std::uint8_t>(s)};
  };
  if (f.ancillary) {
    Bytes chrm;
    for (std::uint32_t v : {31270u, 32900u, 64000u, 33000u, 30000u, 60000u, 15000u, 6000u}) Put32Be(chrm, v);
    PngChunk(b, "cHRM", chrm);
  }
  if (f.colourType == 3) {
    Bytes plte, trns;
    for (std::uint32_t c : palette) {
      plte.insert(plte.end(), {R(c), G(c), B(c)});
      trns.push_back(A(c));
    }
    PngChunk(b, "PLTE", plte);
    if (f.transparentColour) PngChunk(b, "tRNS", trns);
  } else if (f.transparentColour) {
    Bytes trns;
    for (unsigned s : pixels[0].samples) {
      const Bytes two = sample16(s);
      trns.insert(trns.end(), two.begin(), two.end());
    }
    PngChunk(b, "tRNS", trns);
  }
  if (f.ancillary) {
    Bytes bkgd;
    if (f.colourType == 3) {
      bkgd = {0};
    } else {
      for (int i = 0; i < (f.colourType == 2 || f.colourType == 6 ? 3 : 1); ++i)
        bkgd.insert(bkgd.end(), {0, 0});
    }
    PngChunk(b, "bKGD", bkgd);
    Bytes phys;
    Put32Be(phys, 2835);
    Put32Be(phys, 2835);
    phys.push_back(1);
    PngChunk(b, "pHYs", phys);
    const std::string text = std::string("Comment") + '\0' + "a test picture";
    PngChunk(b, "tEXt", Bytes(text.begin(), text.end()));
    PngChunk(b, "tIME", {0x07, 0xEA, 12, 23, 21, 40, 10});
  }
  // The image data in two chunks, so that a cut also falls between them.
  const Bytes z = Deflate(raw);
  const std::size_t half = z.size() / 2;
  PngChunk(b, "IDAT", Bytes(z.begin(), z.begin() + static_cast<std::ptrdiff_t>(half)));
  PngChunk(b, "IDAT", Bytes(z.begin() + static_cast<std::ptrdiff_t>(half), z.end()));
  PngChunk(b, "IEND", {});
  return e;
}

// A PNG head claiming w x h (RGBA, 8 bits) with a little image data: a stream of zeros, far too
// short for the claim.
inline Bytes PngClaim(std::uint32_t w, std::uint32_t h) {
  Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes ihdr;
  Put32Be(ihdr, w);
  Put32Be(ihdr, h);
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  PngChunk(b, "IHDR", ihdr);
  PngChunk(b, "IDAT", Deflate(Bytes(64, 0), 9));
  PngChunk(b, "IEND", {});
  return b;
}

// ---------------------------------------------------------------------------------------------
// TGA
// ---------------------------------------------------------------------------------------------
struct TgaForm {
  const char* name;
  int type;       // 1 colour-mapped, 2 true colour, 3 grey; 9, 10, 11 the same run-length encoded
  int depth;      // bits per pixel (or per index)
  int mapDepth;   // bits per colour-map entry (types 1 and 9)
  int alphaBits;  // the descriptor's attribute bits
  bool rightToLeft = false;
  bool topDown = false;
  int mapFirst = 0;  // the colour map's first entry index
  std::string id = "";
};

inline unsigned To5(unsigned v8) { return v8 >> 3; }
inline unsigned From5(unsigned v5) { return v5 << 3 | v5 >> 2; }

// The bytes of one colour at 15, 16, 24 or 32 bits, and the pixel a loader makes of them.
inline std::uint32_t TgaColour(Bytes& out, std::uint32_t c, int bits, bool alpha) {
  if (bits == 15 || bits == 16) {
    const unsigned a = alpha && A(c) >= 0x80 ? 1u : 0u;
    Put16Le(out, a << 15 | To5(R(c)) << 10 | To5(G(c)) << 5 | To5(B(c)));
    return Argb(bits == 16 && alpha ? a * 255 : 255, From5(To5(R(c))), From5(To5(G(c))), From5(To5(B(c))));
  }
  out.insert(out.end(), {B(c), G(c), R(c)});
  if (bits == 32) out.push_back(A(c));
  return bits == 32 ? c : (c | 0xFF000000u);
}

// Pixel values in the order stored, each a run of bytes: runs of equal values become run packets,
// the rest raw packets, at most 128 pixels each; packets go on across rows.
inline Bytes TgaRle(const std::vector<Bytes>& values) {
  Bytes out;
  std::size_t i = 0;
  while (i < values.size()) {
    std::size_t run = 1;
    while (i + run < values.size() && run < 128 && values[i + run] == values[i]) ++run;
    if (run > 1) {
      out.push_back(static_cast<std::uint8_t>(0x80 | (run - 1)));
      out.insert(out.end(), values[i].begin(), values[i].end());
      i += run;
      continue;
    }
    std::size_t raw = 1;
    while (i + raw < values.size() && raw < 128 &&
           !(i + raw + 1 < values.size() && values[i + raw] == values[i + raw + 1])) {
      ++raw;
    }
    out.push_back(static_cast<std::uint8_t>(raw - 1));
    for (std::size_t k = 0; k < raw; ++k) out.insert(out.end(), values[i + k].begin(), values[i + k].end());
    i += raw;
  }
  return out;
}

inline Encoded TgaFile(const TgaForm& f, const Picture& p = KnownPicture()) {
  const int kind = f.type & 7;
  Encoded e;
  e.pixels.assign(p.argb.size(), 0);
  // The colour map holds the picture's colours, from entry mapFirst on.
  std::vector<std::uint32_t> palette;
  Bytes map;
  std::vector<std::uint32_t> mapPixels;
  if (kind == 1) {
    for (std::uint32_t c : p.argb) {
      if (std::find(palette.begin(), palette.end(), c) == palette.end()) palette.push_back(c);
    }
    for (std::uint32_t c : palette) mapPixels.push_back(TgaColour(map, c, f.mapDepth, f.alphaBits > 0));
  }
  std::vector<Bytes> stored;
  for (int row = 0; row < p.h; ++row) {
    const int y = f.topDown ? row : p.h - 1 - row;
    for (int col = 0; col < p.w; ++col) {
      const int x = f.rightToLeft ? p.w - 1 - col : col;
      const std::uint32_t c = p.At(x, y);
      Bytes value;
      std::uint32_t made = 0;
      if (kind == 1) {
        const auto index =
            static_cast<unsigned>(std::find(palette.begin(), palette.end(), c) - palette.begin());
        made = mapPixels[index];
        if (f.depth == 16) {
          Put16Le(value, index + static_cast<unsigned>(f.mapFirst));
        } else {
          value.push_back(static_cast<std::uint8_t>(index + static_cast<unsigned>(f.mapFirst)));
        }
      } else if (kind == 3) {
        value.push_back(G(c));
        if (f.depth == 16) value.push_back(A(c));
        made = Argb(f.depth == 16 ? A(c) : 255, G(c), G(c), G(c));
      } else {
        made = TgaColour(value, c, f.depth, f.alphaBits > 0);
      }
      e.pixels[static_cast<std::size_t>(y * p.w + x)] = made;
      stored.push_back(value);
    }
  }
  e.hasAlpha = (kind == 1 && (f.mapDepth == 32 || (f.mapDepth == 16 && f.alphaBits > 0))) ||
               (kind == 2 && (f.depth == 32 || (f.depth == 16 && f.alphaBits > 0))) ||
               (kind == 3 && f.depth == 16);
  Bytes& b = e.bytes;
  b = {static_cast<std::uint8_t>(f.id.size()), static_cast<std::uint8_t>(kind == 1 ? 1 : 0),
       static_cast<std::uint8_t>(f.type)};
  Put16Le(b, kind == 1 ? static_cast<unsigned>(f.mapFirst) : 0);
  Put16Le(b, kind == 1 ? static_cast<unsigned>(palette.size()) : 0);
  b.push_back(static_cast<std::uint8_t>(kind == 1 ? f.mapDepth : 0));
  Put16Le(b, 0);
  Put16Le(b, 0);
  Put16Le(b, static_cast<unsigned>(p.w));
  Put16Le(b, static_cast<unsigned>(p.h));
  b.push_back(static_cast<std::uint8_t>(f.depth));
  b.push_back(static_cast<std::uint8_t>(f.alphaBits | (f.rightToLeft ? 0x10 : 0) | (f.topDown ? 0x20 : 0)));
  b.insert(b.end(), f.id.begin(), f.id.end());
  b.insert(b.end(), map.begin(), map.end());
  if (f.type >= 9) {
    const Bytes packets = TgaRle(stored);
    b.insert(b.end(), packets.begin(), packets.end());
  } else {
    for (const Bytes& v : stored) b.insert(b.end(), v.begin(), v.end());
  }
  return e;
}

// ---------------------------------------------------------------------------------------------
// GIF and BMP
// ---------------------------------------------------------------------------------------------
// A GIF of w x h colour indices (0..3: red, green, blue, white), written with 3-bit LZW codes that
// are all literals: a clear code before every two keeps the code width from growing.
struct GifShape {
  int w, h;
  std::vector<std::uint8_t> stored;  // indices in stored order
  bool interlaced = false;
  int transparent = -1;
  bool localPalette = false;
};

inline Bytes MakeGif(const GifShape& g) {
  const Bytes palette = {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  Bytes b = {'G',
             'I',
             'F',
             '8',
             '9',
             'a',
             static_cast<std::uint8_t>(g.w),
             0,
             static_cast<std::uint8_t>(g.h),
             0,
             static_cast<std::uint8_t>(g.localPalette ? 0 : 0x81),
             0,
             0};
  if (!g.localPalette) b.insert(b.end(), palette.begin(), palette.end());
  if (g.transparent >= 0) {
    const Bytes gce = {0x21, 0xF9, 4, 1, 0, 0, static_cast<std::uint8_t>(g.transparent), 0};
    b.insert(b.end(), gce.begin(), gce.end());
  }
  const Bytes frame = {
      0x2C, 0,
      0,    0,
      0,    static_cast<std::uint8_t>(g.w),
      0,    static_cast<std::uint8_t>(g.h),
      0,    static_cast<std::uint8_t>((g.interlaced ? 0x40 : 0) | (g.localPalette ? 0x81 : 0))};
  b.insert(b.end(), frame.begin(), frame.end());
  if (g.localPalette) b.insert(b.end(), palette.begin(), palette.end());
  std::vector<int> codes;
  for (std::size_t i = 0; i < g.stored.size(); ++i) {
    if (i % 2 == 0) codes.push_back(4);
    codes.push_back(g.stored[i]);
  }
  codes.push_back(5);
  Bytes lzw;
  std::uint32_t bits = 0;
  int count = 0;
  for (int code : codes) {
    bits |= static_cast<std::uint32_t>(code) << count;
    for (count += 3; count >= 8; count -= 8, bits >>= 8) lzw.push_back(static_cast<std::uint8_t>(bits));
  }
  if (count > 0) lzw.push_back(static_cast<std::uint8_t>(bits));
  b.push_back(2);  // minimum code size
  for (std::size_t at = 0; at < lzw.size(); at += 255) {
    const std::size_t n = std::min<std::size_t>(255, lzw.size() - at);
    b.push_back(static_cast<std::uint8_t>(n));
    b.insert(b.end(), lzw.begin() + static_cast<std::ptrdiff_t>(at),
             lzw.begin() + static_cast<std::ptrdiff_t>(at + n));
  }
  b.push_back(0);
  b.push_back(0x3B);
  return b;
}

// An 8-bit run-length BMP of w x h with a 4-colour palette, from its RLE codes (end of bitmap
// included by the caller).
inline Bytes BmpRle8(int w, int h, const Bytes& codes) {
  Bytes b = {'B', 'M'};
  const std::uint32_t offset = 14 + 40 + 4 * 4;
  Put32Le(b, offset + static_cast<std::uint32_t>(codes.size()));
  Put32Le(b, 0);
  Put32Le(b, offset);
  for (std::uint32_t v : {40u, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)}) Put32Le(b, v);
  Put16Le(b, 1);
  Put16Le(b, 8);
  for (std::uint32_t v : {1u, static_cast<std::uint32_t>(codes.size()), 2835u, 2835u, 4u, 0u}) Put32Le(b, v);
  for (std::uint32_t c : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0x00FFFFFFu}) Put32Le(b, c);
  b.insert(b.end(), codes.begin(), codes.end());
  return b;
}

// ---------------------------------------------------------------------------------------------
// JPEG, through libjpeg's compressor
// ---------------------------------------------------------------------------------------------
struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// Samples of `components` bytes a pixel, rows top to bottom, in the colour space `in`, stored as
// `stored`; every component sampled 1 x 1 at the given quality. adobeMarker: write the APP14
// marker (libjpeg writes it for CMYK and YCCK unless told not to). Empty when libjpeg refuses.
inline Bytes CompressJpeg(int w, int h, const Bytes& samples, int components, J_COLOR_SPACE in,
                          J_COLOR_SPACE stored, bool adobeMarker, int quality = 100,
                          bool arithmetic = false) {
  jpeg_compress_struct c{};
  JpegError error{};
  c.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = [](j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
  };
  unsigned char* out = nullptr;
  unsigned long size = 0;
  if (setjmp(error.jump)) {
    jpeg_destroy_compress(&c);
    std::free(out);
    return {};
  }
  jpeg_create_compress(&c);
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = static_cast<JDIMENSION>(w);
  c.image_height = static_cast<JDIMENSION>(h);
  c.input_components = components;
  c.in_color_space = in;
  jpeg_set_defaults(&c);
  jpeg_set_colorspace(&c, stored);
  for (int i = 0; i < c.num_components; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
  c.write_Adobe_marker = adobeMarker ? TRUE : FALSE;
  c.arith_code = arithmetic ? TRUE : FALSE;
  jpeg_set_quality(&c, quality, TRUE);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row =
        const_cast<JSAMPLE*>(samples.data()) + static_cast<std::size_t>(c.next_scanline) * w * components;
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  Bytes bytes(out, out + size);
  std::free(out);
  return bytes;
}

inline Bytes RgbSamples(const Picture& p) {
  Bytes s;
  for (std::uint32_t c : p.argb) s.insert(s.end(), {R(c), G(c), B(c)});
  return s;
}

// The picture as ink, K the darkness the colour shares and C, M, Y the rest; Adobe's programs store
// each ink inverted (255 is no ink), which `inverted` asks for.
inline Bytes CmykSamples(const Picture& p, bool inverted) {
  Bytes s;
  for (std::uint32_t c : p.argb) {
    const unsigned light = std::max({R(c), G(c), B(c)});  // 255 - K
    const auto ink = [&](unsigned v) { return light == 0 ? 255u : 255u - (v * 255 + light / 2) / light; };
    const unsigned inks[] = {ink(R(c)), ink(G(c)), ink(B(c)), 255u - light};
    for (unsigned v : inks) s.push_back(static_cast<std::uint8_t>(inverted ? 255 - v : v));
  }
  return s;
}

// 16 x 16 in four flat 8 x 8 quarters, so that a lossy code keeps each colour closely.
inline Picture Quarters() {
  const std::uint32_t colours[4] = {0xFFC82878, 0xFF1EA0DC, 0xFFF0E6D2, 0xFF3C5A14};
  Picture p{16, 16, {}};
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) p.argb.push_back(colours[(y / 8) * 2 + x / 8]);
  }
  return p;
}

}  // namespace imgtest
