// The blit kernels against a plain per-pixel reference, over both formats, random areas, keys,
// masks and alphas. Images come in runs, as sprites do, so that the vector loops meet wholly
// transparent, wholly opaque and mixed groups.
#include "blit/blit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "blit/rows.h"

namespace plane::blit {
namespace {

using vt::PixelFormat;

constexpr PixelFormat kFormats[] = {PixelFormat::RGB565, PixelFormat::XRGB8888};

struct Image {
  PixelFormat format;
  int width, height, pitch;
  std::vector<std::uint8_t> bytes;
  std::vector<std::uint8_t> mask;  // width bytes a row

  // padding: bytes after each row (0: rows back to back, which some paths treat as one row).
  Image(PixelFormat f, int w, int h, int padding = 8)
      : format(f), width(w), height(h), pitch(w * BytesPerPixel(f) + padding) {
    bytes.assign(static_cast<std::size_t>(pitch) * h, 0);
    mask.assign(static_cast<std::size_t>(w) * h, 255);
  }
  Pixels View() { return Pixels{bytes.data(), width, height, pitch, format}; }
  std::uint32_t Get(int x, int y) const {
    std::uint32_t v = 0;
    std::memcpy(&v, &bytes[static_cast<std::size_t>(y) * pitch + x * BytesPerPixel(format)], BytesPerPixel(format));
    return v;
  }
  void Put(int x, int y, std::uint32_t v) {
    std::memcpy(&bytes[static_cast<std::size_t>(y) * pitch + x * BytesPerPixel(format)], &v, BytesPerPixel(format));
  }
  std::uint8_t Mask(int x, int y) const { return mask[static_cast<std::size_t>(y) * width + x]; }
};

// Pixels and mask in runs: runs of the key, of opaque, clear and partial mask values.
void Paint(Image& img, std::mt19937& rng, std::uint32_t key) {
  const std::uint32_t colourBits = img.format == PixelFormat::RGB565 ? 0xFFFF : 0xFFFFFF;
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width;) {
      const int run = 1 + static_cast<int>(rng() % 12);
      const unsigned kind = rng() % 4;
      const std::uint8_t level = kind == 0 ? 0 : kind == 1 ? 255 : 0;
      for (int i = 0; i < run && x < img.width; ++i, ++x) {
        img.Put(x, y, rng() % 5 == 0 ? key : rng() & colourBits);
        img.mask[static_cast<std::size_t>(y) * img.width + x] =
            kind < 2 ? level : static_cast<std::uint8_t>(rng() % 256);
      }
    }
  }
}

std::uint32_t RefMix(std::uint32_t s, std::uint32_t d, std::uint32_t w) { return (s * w + d * (255 - w) + 127) / 255; }

std::uint32_t RefBlend(std::uint32_t s, std::uint32_t d, std::uint32_t w, PixelFormat f) {
  if (f == PixelFormat::RGB565) {
    return RefMix(s >> 11, d >> 11, w) << 11 | RefMix(s >> 5 & 63, d >> 5 & 63, w) << 5 | RefMix(s & 31, d & 31, w);
  }
  std::uint32_t r = 0;
  for (int k = 0; k < 32; k += 8) r |= RefMix(s >> k & 255, d >> k & 255, w) << k;
  return r;
}

struct Options {
  bool keyed, masked;
  int alpha;
};

std::uint32_t RefWeight(const Image& src, const Options& o, std::uint32_t key, int x, int y) {
  const std::uint32_t colour = src.format == PixelFormat::RGB565 ? src.Get(x, y) : src.Get(x, y) & 0xFFFFFF;
  if (o.keyed && colour == key) return 0;
  std::uint32_t w = o.masked ? src.Mask(x, y) : 255;
  if (o.alpha > 0 && o.alpha < 100) w = (w * o.alpha + 50) / 100;
  return w;
}

void RefDraw(Image& dest, int dx, int dy, const Image& src, int sx, int sy, const Options& o, std::uint32_t key) {
  const std::uint32_t w = RefWeight(src, o, key, sx, sy);
  if (w == 0) return;
  const std::uint32_t s = src.Get(sx, sy);
  dest.Put(dx, dy, w == 255 ? s : RefBlend(s, dest.Get(dx, dy), w, dest.format));
}

Source SourceOf(Image& img, const Options& o, std::uint32_t key) {
  Source s;
  s.pixels = img.View();
  if (o.masked) s.mask = AlphaMask{img.mask.data(), img.width};
  s.keyed = o.keyed;
  s.key = key;
  s.alpha = o.alpha;
  return s;
}

RECT RandomRect(std::mt19937& rng, int width, int height) {
  const int l = static_cast<int>(rng() % width), t = static_cast<int>(rng() % height);
  const int r = l + 1 + static_cast<int>(rng() % (width - l)), b = t + 1 + static_cast<int>(rng() % (height - t));
  return RECT{l, t, r, b};
}

void ExpectSame(const Image& got, const Image& want, const char* what) {
  for (int y = 0; y < got.height; ++y) {
    for (int x = 0; x < got.width; ++x) {
      ASSERT_EQ(got.Get(x, y), want.Get(x, y)) << what << " at (" << x << ", " << y << ")";
    }
  }
}

const Options kOptions[] = {
    {false, false, 0}, {true, false, 0},  {false, false, 50}, {true, false, 37}, {false, true, 0},
    {true, true, 0},   {false, true, 73}, {true, true, 1},    {true, true, 99},  {false, false, 100},
    {true, false, 50}, {false, true, 50},
};

TEST(BlitTest, MixIsTheRoundedDivisionForEveryInput) {
  for (std::uint32_t w = 0; w < 256; ++w) {
    for (std::uint32_t s = 0; s < 256; s += 3) {
      for (std::uint32_t d = 0; d < 256; ++d) ASSERT_EQ(rows::Mix(s, d, w), RefMix(s, d, w)) << s << " " << d << " " << w;
    }
  }
}

TEST(BlitTest, ColourConversion) {
  struct Case {
    COLORREF colour;
    PixelFormat format;
    std::uint32_t raw;
    COLORREF back;
  };
  const Case cases[] = {
      {RGB(255, 255, 255), PixelFormat::RGB565, 0xFFFF, RGB(255, 255, 255)},
      {RGB(255, 0, 0), PixelFormat::RGB565, 0xF800, RGB(255, 0, 0)},
      {RGB(0, 255, 0), PixelFormat::RGB565, 0x07E0, RGB(0, 255, 0)},
      {RGB(0, 0, 255), PixelFormat::RGB565, 0x001F, RGB(0, 0, 255)},
      {RGB(0x84, 0x41, 0x10), PixelFormat::RGB565, 0x8202, RGB(0x84, 0x41, 0x10)},
      {RGB(7, 3, 7), PixelFormat::RGB565, 0, RGB(0, 0, 0)},
      {RGB(0x12, 0x34, 0x56), PixelFormat::XRGB8888, 0x123456, RGB(0x12, 0x34, 0x56)},
      {0xFF000000u | RGB(1, 2, 3), PixelFormat::XRGB8888, 0x010203, RGB(1, 2, 3)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToRaw(c.colour, c.format), c.raw) << std::hex << c.colour;
    EXPECT_EQ(FromRaw(c.raw, c.format), c.back) << std::hex << c.raw;
  }
}

TEST(BlitTest, ArgbRowsAgreeWithTheColourConversion) {
  const std::uint32_t argb[] = {0xFF123456, 0x00FFFFFF, 0x80F80000, 0x7F07E01F, 0xFF000000};
  const std::uint8_t alphas[] = {1, 2, 3, 4, 5};
  for (PixelFormat f : kFormats) {
    std::uint8_t row[5 * 4];
    ArgbToRow(argb, 5, row, f);
    std::uint32_t back[5];
    RowToArgb(row, alphas, 5, back, f);
    for (int i = 0; i < 5; ++i) {
      const std::uint32_t p = argb[i];
      const COLORREF c = RGB(p >> 16 & 255, p >> 8 & 255, p & 255);
      std::uint32_t raw = 0;
      std::memcpy(&raw, row + i * BytesPerPixel(f), BytesPerPixel(f));
      EXPECT_EQ(raw, ToRaw(c, f)) << i;
      const COLORREF r = FromRaw(raw, f);
      EXPECT_EQ(back[i], std::uint32_t{alphas[i]} << 24 | (r & 255) << 16 | (r & 0xFF00) | (r >> 16 & 255)) << i;
    }
  }
  std::uint8_t a[5];
  ArgbAlphaRow(argb, 5, a);
  EXPECT_EQ((std::vector<int>(a, a + 5)), (std::vector<int>{0xFF, 0, 0x80, 0x7F, 0xFF}));
}

// Every blit option, with and without a span table of a few tile grids, onto random places.
// The kernels' vector widths, each of which must give the reference's bits.
class VectorWidth : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { rows::EnableAvx2(GetParam()); }
  void TearDown() override { rows::EnableAvx2(true); }
};

INSTANTIATE_TEST_SUITE_P(Blit, VectorWidth, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Avx2" : "Sse2"; });

TEST_P(VectorWidth, BlitMatchesTheReference) {
  std::mt19937 rng(7);
  for (PixelFormat f : kFormats) {
    const std::uint32_t key = f == PixelFormat::RGB565 ? 0xF81F : 0xFF00FF;
    for (const Options& o : kOptions) {
      for (int round = 0; round < 12; ++round) {
        // Every third round: whole surfaces of one size, rows back to back.
        const bool whole = round % 3 == 2;
        const int sw = 1 + static_cast<int>(rng() % 70), sh = 1 + static_cast<int>(rng() % 20);
        Image src(f, sw, sh, whole ? 0 : 8);
        Image dest(f, whole ? sw : 1 + static_cast<int>(rng() % 70), whole ? sh : 1 + static_cast<int>(rng() % 20),
                   whole ? 0 : 8);
        Paint(src, rng, key);
        Paint(dest, rng, key);
        Image want = dest;
        RECT s = whole ? RECT{0, 0, sw, sh} : RandomRect(rng, src.width, src.height);
        const int w = std::min<int>(s.right - s.left, dest.width), h = std::min<int>(s.bottom - s.top, dest.height);
        s.right = s.left + w;
        s.bottom = s.top + h;
        const int x = static_cast<int>(rng() % (dest.width - w + 1)), y = static_cast<int>(rng() % (dest.height - h + 1));
        for (int j = 0; j < h; ++j) {
          for (int i = 0; i < w; ++i) RefDraw(want, x + i, y + j, src, s.left + i, s.top + j, o, key);
        }
        Source source = SourceOf(src, o, key);
        SpanTable table;
        const bool withSpans = round % 2 == 1;
        if (withSpans) {
          ASSERT_TRUE(table.Build(source, 1 + static_cast<int>(rng() % 5), 1 + static_cast<int>(rng() % 3)));
          source.spans = &table;
        }
        ASSERT_TRUE(Blit(dest.View(), x, y, source, s));
        ExpectSame(dest, want, withSpans ? "with spans" : "plain");
        if (HasFatalFailure()) {
          ADD_FAILURE() << "format " << static_cast<int>(f) << " keyed " << o.keyed << " masked " << o.masked
                        << " alpha " << o.alpha;
          return;
        }
      }
    }
  }
}

// Masked areas of every width up to a few vector groups, so that each length of a row's last,
// partial or overlapping, group shows; each area ends where its buffers end, so that the sanitizer
// build sees any read or write past a row.
TEST_P(VectorWidth, MaskedAreasOfEveryWidthMatchTheReference) {
  std::mt19937 rng(11);
  const Options masked[] = {{false, true, 0}, {true, true, 0}, {false, true, 73}, {true, true, 50}};
  for (PixelFormat f : kFormats) {
    const std::uint32_t key = f == PixelFormat::RGB565 ? 0xF81F : 0xFF00FF;
    for (const Options& o : masked) {
      for (int w = 1; w <= 40; ++w) {
        Image src(f, w, 3, 0), dest(f, w + 3, 4, 0);
        Paint(src, rng, key);
        Paint(dest, rng, key);
        Image want = dest;
        for (int j = 0; j < 3; ++j) {
          for (int i = 0; i < w; ++i) RefDraw(want, 3 + i, 1 + j, src, i, j, o, key);
        }
        ASSERT_TRUE(Blit(dest.View(), 3, 1, SourceOf(src, o, key), RECT{0, 0, w, 3}));
        ExpectSame(dest, want, "masked area");
        if (HasFatalFailure()) {
          ADD_FAILURE() << "width " << w << " bytes " << BytesPerPixel(f) << " keyed " << o.keyed << " alpha " << o.alpha;
          return;
        }
      }
    }
  }
}

// The constant-alpha rows for every constant weight (those of 1..99 percent, 50 % among them)
// over every pair of source and destination values of every channel, keyed and not.
TEST_P(VectorWidth, ConstantRowsMixEveryPairOfChannelValues) {
  constexpr int kPairs = 65536;
  for (PixelFormat f : kFormats) {
    const int bpp = BytesPerPixel(f);
    std::vector<std::uint8_t> src(static_cast<std::size_t>(bpp) * kPairs), dest(src.size());
    for (int i = 0; i < kPairs; ++i) {
      const std::uint32_t lo = static_cast<std::uint32_t>(i) & 255, hi = static_cast<std::uint32_t>(i) >> 8;
      // Each channel meets every pair of its values (both ways round in 32 bits).
      const std::uint32_t s = f == PixelFormat::RGB565 ? (lo >> 3) << 11 | (lo >> 2) << 5 | hi >> 3
                                                       : hi << 24 | lo << 16 | hi << 8 | lo;
      const std::uint32_t d = f == PixelFormat::RGB565 ? (hi >> 3) << 11 | (hi >> 2) << 5 | lo >> 3
                                                       : lo << 24 | hi << 16 | lo << 8 | hi;
      std::memcpy(&src[static_cast<std::size_t>(bpp) * i], &s, bpp);
      std::memcpy(&dest[static_cast<std::size_t>(bpp) * i], &d, bpp);
    }
    // Some pixels carry the key.
    const std::uint32_t key = f == PixelFormat::RGB565 ? 0x001F : 0x00FF00;
    for (int percent = 1; percent < 100; ++percent) {
      const std::uint32_t w = (255 * static_cast<std::uint32_t>(percent) + 50) / 100;
      for (bool keyed : {false, true}) {
        if (keyed && percent != 50 && percent != 37) continue;
        // An odd start and length, so that the vector loops meet unaligned rows and a scalar tail.
        for (int start : {0, 3}) {
          const int n = kPairs - start - 5;
          std::vector<std::uint8_t> got = dest;
          const auto row = f == PixelFormat::RGB565 ? rows::Const16 : rows::Const32;
          row(got.data() + bpp * start, src.data() + bpp * start, n, static_cast<int>(w), keyed, key);
          for (int i = 0; i < kPairs; ++i) {
            std::uint32_t s = 0, d = 0, g = 0;
            std::memcpy(&s, &src[static_cast<std::size_t>(bpp) * i], bpp);
            std::memcpy(&d, &dest[static_cast<std::size_t>(bpp) * i], bpp);
            std::memcpy(&g, &got[static_cast<std::size_t>(bpp) * i], bpp);
            const std::uint32_t colour = f == PixelFormat::RGB565 ? s : s & 0xFFFFFF;
            const bool drawn = i >= start && i < start + n && !(keyed && colour == key);
            const std::uint32_t want = drawn ? RefBlend(s, d, w, f) : d;
            ASSERT_EQ(g, want) << "format " << static_cast<int>(f) << " percent " << percent << " keyed " << keyed
                               << " pixel " << i;
          }
        }
      }
    }
  }
}

TEST_P(VectorWidth, ScaledBlitShowsTheSourcePixelUnderEachCentre) {
  std::mt19937 rng(11);
  for (PixelFormat f : kFormats) {
    const std::uint32_t key = f == PixelFormat::RGB565 ? 0x07E0 : 0x00FF00;
    for (const Options& o : kOptions) {
      for (int round = 0; round < 6; ++round) {
        Image src(f, 1 + static_cast<int>(rng() % 40), 1 + static_cast<int>(rng() % 30));
        Image dest(f, 1 + static_cast<int>(rng() % 50), 1 + static_cast<int>(rng() % 30));
        Paint(src, rng, key);
        Paint(dest, rng, key);
        const RECT s = RandomRect(rng, src.width, src.height);
        // A destination area that may reach beyond the destination on any side.
        const int l = static_cast<int>(rng() % (dest.width + 20)) - 10, t = static_cast<int>(rng() % (dest.height + 20)) - 10;
        const RECT d{l, t, l + 1 + static_cast<int>(rng() % 60), t + 1 + static_cast<int>(rng() % 40)};
        const RECT clip = RandomRect(rng, dest.width, dest.height);
        Image want = dest;
        bool any = false;
        for (int y = std::max(d.top, clip.top); y < std::min(d.bottom, clip.bottom); ++y) {
          for (int x = std::max(d.left, clip.left); x < std::min(d.right, clip.right); ++x) {
            const int sx = s.left + (2 * (x - d.left) + 1) * (s.right - s.left) / (2 * (d.right - d.left));
            const int sy = s.top + (2 * (y - d.top) + 1) * (s.bottom - s.top) / (2 * (d.bottom - d.top));
            RefDraw(want, x, y, src, sx, sy, o, key);
            any = true;
          }
        }
        EXPECT_EQ(BlitScaled(dest.View(), d, clip, SourceOf(src, o, key), s), any);
        ExpectSame(dest, want, "scaled");
        if (HasFatalFailure()) return;
      }
    }
  }
}

// Copies within one surface in every direction, against a copy through a spare buffer.
TEST(BlitTest, CopyWithinOneSurfaceMayOverlap) {
  struct Shift {
    int dx, dy;
  };
  const Shift shifts[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {3, 2}, {-2, -3}, {5, -1}, {0, 0}};
  std::mt19937 rng(3);
  for (PixelFormat f : kFormats) {
    for (const Shift& sh : shifts) {
      Image img(f, 20, 12);
      Paint(img, rng, 0);
      Image want = img;
      const RECT s{5, 3, 14, 9};
      for (int y = s.top; y < s.bottom; ++y) {
        for (int x = s.left; x < s.right; ++x) want.Put(x + sh.dx, y + sh.dy, img.Get(x, y));
      }
      ASSERT_TRUE(Copy(img.View(), s.left + sh.dx, s.top + sh.dy, img.View(), s));
      ExpectSame(img, want, "overlapping copy");
    }
  }
}

// A table built for one key or mask is not used for another: the blit still follows the source.
TEST(BlitTest, StaleSpanTableIsIgnored) {
  std::mt19937 rng(5);
  for (PixelFormat f : kFormats) {
    Image src(f, 33, 9), dest(f, 33, 9);
    Paint(src, rng, 1);
    Paint(dest, rng, 1);
    const Options built{true, false, 0};
    SpanTable table;
    ASSERT_TRUE(table.Build(SourceOf(src, built, 1), 3, 3));
    struct Case {
      Options options;
      std::uint32_t key;
    };
    for (const Case& c : {Case{{true, false, 0}, 2}, Case{{false, true, 0}, 1}, Case{{true, true, 0}, 1}}) {
      Source source = SourceOf(src, c.options, c.key);
      source.spans = &table;
      EXPECT_FALSE(table.Fits(source));
      Image got = dest, want = dest;
      for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 33; ++x) RefDraw(want, x, y, src, x, y, c.options, c.key);
      }
      ASSERT_TRUE(Blit(got.View(), 0, 0, source, RECT{0, 0, 33, 9}));
      ExpectSame(got, want, "stale table");
    }
  }
}

// Runs per tile column: long clear pieces are skipped, long opaque ones copied, short ones folded
// into mixed runs that grow into the clear piece after them up to whole vector steps.
TEST(BlitTest, SpanRunsStopAtTileColumnsAndFoldShortPieces) {
  // Weights (0 by key or mask, 255 opaque, else partial) over 192 pixels, 2 tile columns of 96.
  // With a mask, opaque pieces shorter than 64 pixels are not worth a run of their own.
  struct Piece {
    int length;
    int weight;  // -1: the key
  };
  const Piece row[] = {{10, -1}, {70, 255}, {3, 40}, {4, 255}, {9, 0},  // left column, to 96
                       {80, 255}, {2, 0}, {1, 255}, {13, 0}};            // right column, to 192
  Image src(PixelFormat::XRGB8888, 192, 1);
  int x = 0;
  for (const Piece& p : row) {
    for (int i = 0; i < p.length; ++i, ++x) {
      src.Put(x, 0, p.weight < 0 ? 9 : 1);
      src.mask[x] = static_cast<std::uint8_t>(p.weight < 0 ? 255 : p.weight);
    }
  }
  ASSERT_EQ(x, 192);
  SpanTable table;
  ASSERT_TRUE(table.Build(SourceOf(src, {true, true, 0}, 9), 2, 1));
  struct Want {
    int x, length;
    bool opaque;
  };
  // Left: key skipped, 70 opaque, then 3 partial + 4 opaque (short) as one mixed run, grown by
  // one pixel of the clear piece after it to a whole vector step.
  const std::vector<Want> left{{10, 70, true}, {80, 8, false}};
  // Right: 80 opaque, then 2 clear + 1 opaque (short, inner) mixed, grown by 5 into the clear.
  const std::vector<Want> right{{96, 80, true}, {176, 8, false}};
  for (int tx = 0; tx < 2; ++tx) {
    const std::vector<Want>& want = tx == 0 ? left : right;
    ASSERT_EQ(table.RowEnd(tx, 0) - table.RowBegin(tx, 0), static_cast<std::ptrdiff_t>(want.size())) << tx;
    for (std::size_t i = 0; i < want.size(); ++i) {
      const SpanTable::Run& r = table.RowBegin(tx, 0)[i];
      EXPECT_EQ(r.x, want[i].x) << tx << " " << i;
      EXPECT_EQ(r.length, want[i].length) << tx << " " << i;
      EXPECT_EQ(r.opaque, want[i].opaque) << tx << " " << i;
    }
  }
  EXPECT_EQ(table.ColumnOf(95), 0);
  EXPECT_EQ(table.ColumnOf(96), 1);
  EXPECT_FALSE(SpanTable().Build(Source{}, 1, 1));
}

TEST(BlitTest, ReadPixelsReportsColourAndTransparency) {
  for (const auto& [f, padding] : {std::pair{PixelFormat::RGB565, 0}, std::pair{PixelFormat::RGB565, 8},
                                   std::pair{PixelFormat::XRGB8888, 0}, std::pair{PixelFormat::XRGB8888, 8}}) {
    Image img(f, 37, 2, padding);
    std::mt19937 rng(1);
    Paint(img, rng, 0x1234);
    for (int x = 0; x < 37; ++x) img.mask[x] = static_cast<std::uint8_t>(x * 7);
    img.Put(3, 1, 0x1234);
    if (f == PixelFormat::XRGB8888) img.Put(4, 1, 0xFF001234);  // the unused byte is not colour
    for (bool masked : {false, true}) {
      for (bool keyed : {false, true}) {
        std::vector<MvPixel> out(74);
        const AlphaMask mask = masked ? AlphaMask{img.mask.data(), 37} : AlphaMask{};
        ASSERT_TRUE(ReadPixels(img.View(), mask, keyed, 0x1234, RECT{0, 0, 37, 2}, out.data()));
        for (int y = 0; y < 2; ++y) {
          for (int x = 0; x < 37; ++x) {
            const MvPixel& p = out[y * 37 + x];
            const std::uint32_t raw = f == PixelFormat::XRGB8888 ? img.Get(x, y) & 0xFFFFFF : img.Get(x, y);
            std::uint32_t t = masked ? (img.Mask(x, y) == 0 ? 256u : 255u - img.Mask(x, y)) : 0u;
            if (keyed && raw == 0x1234) t = 256;
            EXPECT_EQ(p.raw, raw) << x << "," << y;
            EXPECT_EQ(p.transparency, t) << x << "," << y << " masked " << masked << " keyed " << keyed;
          }
        }
      }
    }
  }
}

// The transparency flags say of each pixel what ReadPixels does: kClearPixel where it gives 256,
// kKeyColourPixel where the raw colour is the raw key, which a key with a bit beyond the colour's
// never is. Random areas, one pixel and the whole image among them, meet every vector step.
TEST(BlitTest, TransparencyFlagsAgreeWithReadPixels) {
  std::mt19937 rng(5);
  for (PixelFormat f : kFormats) {
    for (int padding : {0, 8}) {
      Image img(f, 53, 9, padding);
      Paint(img, rng, 0x1234);
      img.Put(5, 3, 0x1234);
      for (const std::uint32_t key : {0x1234u, 0x01001234u}) {
        for (bool masked : {false, true}) {
          for (bool keyed : {false, true}) {
            const AlphaMask mask = masked ? AlphaMask{img.mask.data(), 53} : AlphaMask{};
            for (int trial = 0; trial < 30; ++trial) {
              const int x = static_cast<int>(rng() % 53), y = static_cast<int>(rng() % 9);
              const RECT r = trial == 0   ? RECT{0, 0, 53, 9}
                             : trial == 1 ? RECT{5, 3, 6, 4}  // a key-coloured pixel
                             : trial < 8  ? RECT{x, y, x + 1, y + 1}
                                          : RandomRect(rng, 53, 9);
              const auto n = static_cast<std::size_t>(r.right - r.left) * (r.bottom - r.top);
              std::vector<MvPixel> pixels(n);
              std::vector<std::uint8_t> flags(n, 0xEE);
              ASSERT_TRUE(ReadPixels(img.View(), mask, keyed, key, r, pixels.data()));
              ASSERT_TRUE(ReadTransparency(img.View(), mask, keyed, key, r, flags.data()));
              for (std::size_t i = 0; i < n; ++i) {
                const int want = (pixels[i].transparency == kTransparentPixel ? kClearPixel : 0) |
                                 (keyed && pixels[i].raw == key ? kKeyColourPixel : 0);
                ASSERT_EQ(flags[i], want) << "pixel " << i << " of " << r.left << "," << r.top << "," << r.right
                                          << "," << r.bottom << " masked " << masked << " keyed " << keyed
                                          << " key " << key << " bytes " << BytesPerPixel(f);
              }
            }
          }
        }
      }
    }
  }
}

TEST(BlitTest, FillPaintsOnlyTheArea) {
  for (PixelFormat f : kFormats) {
    Image img(f, 9, 5), want(f, 9, 5);
    for (int y = 1; y < 4; ++y) {
      for (int x = 2; x < 7; ++x) want.Put(x, y, 0xABCD);
    }
    ASSERT_TRUE(Fill(img.View(), RECT{2, 1, 7, 4}, 0xABCD));
    ExpectSame(img, want, "fill");
  }
}

// Areas outside a surface, empty ones or mixed formats draw nothing and answer false.
TEST(BlitTest, BadAreasAnswerFalseAndDrawNothing) {
  Image dest(PixelFormat::XRGB8888, 8, 8), src(PixelFormat::XRGB8888, 8, 8), other(PixelFormat::RGB565, 8, 8);
  std::mt19937 rng(9);
  Paint(src, rng, 0);
  const Image before = dest;
  struct Case {
    RECT s;
    int x, y;
  };
  const Case cases[] = {{{0, 0, 9, 1}, 0, 0}, {{-1, 0, 2, 2}, 0, 0}, {{2, 2, 2, 5}, 0, 0},
                        {{0, 0, 4, 4}, 5, 0}, {{0, 0, 4, 4}, 0, -1}, {{3, 3, 1, 1}, 0, 0}};
  for (const Case& c : cases) {
    for (const Options& o : kOptions) {
      EXPECT_FALSE(Blit(dest.View(), c.x, c.y, SourceOf(src, o, 0), c.s));
    }
    if (c.x == 0 && c.y == 0) {  // the area itself is bad
      EXPECT_FALSE(Fill(dest.View(), c.s, 1));
      MvPixel out[64];
      EXPECT_FALSE(ReadPixels(src.View(), {}, false, 0, c.s, out));
      std::uint8_t flags[64];
      EXPECT_FALSE(ReadTransparency(src.View(), {}, false, 0, c.s, flags));
    }
  }
  EXPECT_FALSE(Blit(dest.View(), 0, 0, SourceOf(other, kOptions[0], 0), RECT{0, 0, 2, 2}));
  EXPECT_FALSE(Blit(dest.View(), 0, 0, SourceOf(other, kOptions[4], 0), RECT{0, 0, 2, 2}));
  EXPECT_FALSE(BlitScaled(dest.View(), RECT{0, 0, 4, 4}, RECT{0, 0, 9, 4}, SourceOf(src, kOptions[0], 0),
                          RECT{0, 0, 2, 2}));
  EXPECT_FALSE(BlitScaled(dest.View(), RECT{4, 4, 4, 8}, RECT{0, 0, 8, 8}, SourceOf(src, kOptions[0], 0),
                          RECT{0, 0, 2, 2}));
  ExpectSame(dest, before, "after bad calls");
}

}  // namespace
}  // namespace plane::blit
