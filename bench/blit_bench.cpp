// The blit kernels against the yardsticks of the renderer's performance goals: memcpy of the same
// rows (the memory limit), SDL2's software blits in the same format and pixman's OVER. Every
// comparison runs interleaved, ours then theirs, on the same buffers, many times; the median of
// the ratios is reported, so that a machine whose speed drifts still compares like with like.
//
// A ratio is their time over ours: above 1, ours is faster.
#include <SDL.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "blit/blit.h"
#include "harness.h"

namespace {

using plane::blit::AlphaMask;
using plane::blit::Pixels;
using plane::blit::Source;
using plane::blit::SpanTable;
using vt::BytesPerPixel;
using vt::PixelFormat;

constexpr double kPi = 3.14159265358979323846;

// Both sides in batches of as many calls as ours needs to take kBatchSeconds, theirs warmed up.
double Ratio(const std::function<void()>& ours, const std::function<void()>& theirs) {
  const long calls = bench::Calls(ours);
  bench::Seconds(theirs, calls);  // warm up
  return bench::MedianRatio(ours, calls, theirs, calls);
}

// A sprite as games have them: a disc on the key colour (about half the pixels keyed), and a
// mask with about 40 % clear, 40 % opaque and the rest in between, in runs.
struct Sprite {
  PixelFormat format;
  int width, height, pitch;
  std::vector<std::uint32_t> storage;  // 4-byte aligned rows
  std::vector<std::uint8_t> mask;
  std::vector<std::uint32_t> premultiplied;  // a8r8g8b8 with the mask's alpha, for pixman
  std::uint32_t key;

  Sprite(PixelFormat f, int w, int h) : format(f), width(w), height(h) {
    pitch = (w * BytesPerPixel(f) + 3) / 4 * 4;
    storage.assign(static_cast<std::size_t>(pitch / 4) * h, 0);
    mask.assign(static_cast<std::size_t>(w) * h, 0);
    premultiplied.assign(static_cast<std::size_t>(w) * h, 0);
    key = f == PixelFormat::RGB565 ? 0xF81F : 0xFF00FF;
    // Discs stretched to the sprite: radius rho (in half-sides) covers pi rho^2 / 4 of it.
    const double keyedRho = std::sqrt(4 * 0.5 / kPi), opaqueRho = std::sqrt(4 * 0.4 / kPi),
                 clearRho = std::sqrt(4 * 0.6 / kPi);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const double u = (x + 0.5 - w / 2.0) / (w / 2.0), v = (y + 0.5 - h / 2.0) / (h / 2.0);
        const double rho = std::sqrt(u * u + v * v);
        const std::uint32_t argb = 0xFF000000u | static_cast<std::uint32_t>(x * 255 / w) << 16 |
                                   static_cast<std::uint32_t>(y * 255 / h) << 8 | 0x40;
        std::uint32_t raw = plane::blit::ToRaw(RGB(argb >> 16 & 255, argb >> 8 & 255, argb & 255), f);
        if (raw == key) raw ^= 1;
        if (rho >= keyedRho) raw = key;
        std::memcpy(Row(y) + x * BytesPerPixel(f), &raw, BytesPerPixel(f));
        std::uint8_t m = 0;
        if (rho < opaqueRho) {
          m = 255;
        } else if (rho < clearRho) {
          m = static_cast<std::uint8_t>(std::clamp(255 * (clearRho - rho) / (clearRho - opaqueRho), 1.0, 254.0));
        }
        mask[static_cast<std::size_t>(y) * w + x] = m;
        const std::uint32_t c = argb;
        auto pm = [m](std::uint32_t v) { return (v * m + 127) / 255; };
        premultiplied[static_cast<std::size_t>(y) * w + x] =
            std::uint32_t{m} << 24 | pm(c >> 16 & 255) << 16 | pm(c >> 8 & 255) << 8 | pm(c & 255);
      }
    }
  }
  std::uint8_t* Row(int y) { return reinterpret_cast<std::uint8_t*>(storage.data()) + static_cast<std::ptrdiff_t>(y) * pitch; }
  Pixels View() { return Pixels{Row(0), width, height, pitch, format}; }
  double Share(std::function<bool(int, int)> test) const {
    long n = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) n += test(x, y);
    }
    return static_cast<double>(n) / (static_cast<double>(width) * height);
  }
};

bench::Targets targets({40, 6, 2, 28, 2});

// Every goal here is a speed.
void Report(const std::string& name, double ratio, const std::string& yardstick, double goal) {
  targets.Report(name, ratio, yardstick, bench::Goal::SpeedAtLeast, goal);
}

SDL_Surface* SdlSurface(Sprite& s) {
  const Uint32 f = s.format == PixelFormat::RGB565 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_XRGB8888;
  return SDL_CreateRGBSurfaceWithFormatFrom(s.Row(0), s.width, s.height, BytesPerPixel(s.format) * 8, s.pitch, f);
}

pixman_image_t* PixmanDest(Sprite& s) {
  return pixman_image_create_bits(s.format == PixelFormat::RGB565 ? PIXMAN_r5g6b5 : PIXMAN_x8r8g8b8, s.width,
                                  s.height, reinterpret_cast<std::uint32_t*>(s.Row(0)), s.pitch);
}

// Every comparison at one size and format.
void Measure(PixelFormat format, int w, int h) {
  const std::string bits = format == PixelFormat::RGB565 ? "16" : "32";
  const std::string size = std::to_string(w) + "x" + std::to_string(h);
  Sprite src(format, w, h), dest(format, w, h);
  const RECT all{0, 0, w, h};
  const std::size_t rowBytes = static_cast<std::size_t>(w) * BytesPerPixel(format);
  const std::uint32_t key = src.key;
  std::printf("%s bits, %s: %.0f %% keyed, mask %.0f %% clear, %.0f %% opaque\n", bits.c_str(), size.c_str(),
              100 * src.Share([&](int x, int y) {
                std::uint32_t p = 0;
                std::memcpy(&p, src.Row(y) + x * BytesPerPixel(format), BytesPerPixel(format));
                return p == key;
              }),
              100 * src.Share([&](int x, int y) { return src.mask[y * w + x] == 0; }),
              100 * src.Share([&](int x, int y) { return src.mask[y * w + x] == 255; }));

  // The memory limit: memcpy of the same bytes, rows back to back as one block where they are.
  auto rowsMemcpy = [&] {
    if (src.pitch == static_cast<int>(rowBytes)) {
      std::memcpy(dest.Row(0), src.Row(0), rowBytes * h);
      return;
    }
    for (int y = 0; y < h; ++y) std::memcpy(dest.Row(y), src.Row(y), rowBytes);
  };

  // Opaque.
  Report("opaque-bltfast-" + bits + "-" + size,
         Ratio([&] { plane::blit::Copy(dest.View(), 0, 0, src.View(), all); }, rowsMemcpy), "memcpy", 0.9);

  // Colour key, with the span table OptimizeAlphaBlitting makes.
  Source keyed;
  keyed.pixels = src.View();
  keyed.keyed = true;
  keyed.key = key;
  SpanTable keyedSpans;
  keyedSpans.Build(keyed, 1, 1);
  Source keyedFast = keyed;
  keyedFast.spans = &keyedSpans;
  SDL_Surface* sdlSrc = SdlSurface(src);
  SDL_Surface* sdlDest = SdlSurface(dest);
  SDL_SetColorKey(sdlSrc, SDL_TRUE, key);
  auto sdlBlit = [&] {
    SDL_Rect r{0, 0, w, h};
    SDL_BlitSurface(sdlSrc, nullptr, sdlDest, &r);
  };
  auto ourKeyed = [&] { plane::blit::Blit(dest.View(), 0, 0, keyedFast, all); };
  std::printf("  (keyed without a span table: %.2f x SDL)\n",
              Ratio([&] { plane::blit::Blit(dest.View(), 0, 0, keyed, all); }, sdlBlit));
  Report("keyed-bltfast-" + bits + "-" + size + "-sdl", Ratio(ourKeyed, sdlBlit), "SDL_BlitSurface keyed", 2.0);
  Report("keyed-bltfast-" + bits + "-" + size + "-memcpy", Ratio(ourKeyed, rowsMemcpy), "memcpy", 0.5);

  // Constant alpha 50 %.
  SDL_SetColorKey(sdlSrc, SDL_FALSE, 0);
  SDL_SetSurfaceAlphaMod(sdlSrc, 128);
  SDL_SetSurfaceBlendMode(sdlSrc, SDL_BLENDMODE_BLEND);
  Source half;
  half.pixels = src.View();
  half.alpha = 50;
  Report("alpha50-bltfast-" + bits + "-" + size,
         Ratio([&] { plane::blit::Blit(dest.View(), 0, 0, half, all); }, sdlBlit), "SDL_BlitSurface alpha 128",
         1.5);
  SDL_FreeSurface(sdlSrc);
  SDL_FreeSurface(sdlDest);

  // Alpha mask, against pixman's OVER of the same picture premultiplied.
  Source masked;
  masked.pixels = src.View();
  masked.mask = AlphaMask{src.mask.data(), w};
  SpanTable maskSpans;
  maskSpans.Build(masked, 1, 1);
  Source maskedFast = masked;
  maskedFast.spans = &maskSpans;
  long runs = 0, mixedPixels = 0;
  for (int y = 0; y < h; ++y) {
    for (const SpanTable::Run* r = maskSpans.RowBegin(0, y); r != maskSpans.RowEnd(0, y); ++r, ++runs) {
      mixedPixels += r->opaque ? 0 : r->length;
    }
  }
  std::printf("  (mask span table: %.1f runs a row, %.0f %% of the pixels in mixed runs)\n",
              static_cast<double>(runs) / h, 100.0 * static_cast<double>(mixedPixels) / (static_cast<double>(w) * h));
  pixman_image_t* pmSrc = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, src.premultiplied.data(), w * 4);
  pixman_image_t* pmDest = PixmanDest(dest);
  auto over = [&] { pixman_image_composite32(PIXMAN_OP_OVER, pmSrc, nullptr, pmDest, 0, 0, 0, 0, 0, 0, w, h); };
  std::printf("  (mask without a span table: %.2f x pixman)\n",
              Ratio([&] { plane::blit::Blit(dest.View(), 0, 0, masked, all); }, over));
  Report("mask-bltfast-" + bits + "-" + size,
         Ratio([&] { plane::blit::Blit(dest.View(), 0, 0, maskedFast, all); }, over), "pixman OVER", 1.0);
  pixman_image_unref(pmSrc);
  pixman_image_unref(pmDest);

  // GetPixels of the keyed sprite into MvPixel records, against memcpy of as many bytes as the
  // records take.
  if (w == 64 && h == 64) {
    std::vector<MvPixel> out(static_cast<std::size_t>(w) * h);
    std::vector<std::uint8_t> from(out.size() * sizeof(MvPixel), 1), to(out.size() * sizeof(MvPixel));
    auto read = [&] { plane::blit::ReadPixels(src.View(), AlphaMask{}, true, key, all, out.data()); };
    auto readMasked = [&] {
      plane::blit::ReadPixels(src.View(), AlphaMask{src.mask.data(), w}, true, key, all, out.data());
    };
    auto records = [&] { std::memcpy(to.data(), from.data(), to.size()); };
    std::printf("  (getpixels keyed and masked: %.2f x memcpy of the records' bytes)\n", Ratio(readMasked, records));
    std::printf("  (getpixels against memcpy of the pixels' own %zu bytes: %.2f)\n", rowBytes * h,
                Ratio(read, [&] {
                  for (int y = 0; y < h; ++y) std::memcpy(to.data() + y * rowBytes, src.Row(y), rowBytes);
                }));
    Report("getpixels-" + bits + "-" + size, Ratio(read, records), "memcpy of the records' bytes", 0.5);
  }
}

}  // namespace

int main() {
  for (const auto& [w, h] : {std::pair{64, 64}, std::pair{624, 464}}) {
    for (PixelFormat f : {PixelFormat::RGB565, PixelFormat::XRGB8888}) Measure(f, w, h);
  }
  return targets.Summary();
}
