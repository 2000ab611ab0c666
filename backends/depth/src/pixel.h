// Single pixels of the memory copy, for what must look at each pixel on its own (pixel operations,
// blits the GPU's integers cannot hold): the same weights and blend as the GPU's blits.
#pragma once

#include <cstdint>
#include <cstring>

#include "surface.h"

namespace depth::px {

inline std::uint8_t* At(const MemoryView& v, int x, int y) {
  return v.pixels + static_cast<std::ptrdiff_t>(y) * v.pitch +
         static_cast<std::ptrdiff_t>(x) * vt::BytesPerPixel(v.format);
}

inline std::uint32_t Get(const MemoryView& v, int x, int y) {
  if (v.format == vt::PixelFormat::RGB565) {
    std::uint16_t p;
    std::memcpy(&p, At(v, x, y), 2);
    return p;
  }
  std::uint32_t p;
  std::memcpy(&p, At(v, x, y), 4);
  return p;
}

inline void Put(const MemoryView& v, int x, int y, std::uint32_t raw) {
  if (v.format == vt::PixelFormat::RGB565) {
    const auto p = static_cast<std::uint16_t>(raw);
    std::memcpy(At(v, x, y), &p, 2);
  } else {
    std::memcpy(At(v, x, y), &raw, 4);
  }
}

// The key as blits compare it: 16 bits in 565, the low 24 bits in XRGB8888.
inline std::uint32_t KeyOf(const MemoryView& s) {
  return s.format == vt::PixelFormat::RGB565 ? s.key & 0xFFFF : s.key & 0xFFFFFF;
}

inline int Weight(const MemoryView& s, int x, int y, std::uint32_t raw) {
  const std::uint32_t compared = s.format == vt::PixelFormat::RGB565 ? raw : raw & 0xFFFFFF;
  if (s.keyed && compared == KeyOf(s)) return 0;
  int a = s.mask ? s.mask[static_cast<std::ptrdiff_t>(y) * s.width + x] : 255;
  if (s.alpha > 0 && s.alpha < 100) a = (a * s.alpha + 50) / 100;
  return a;
}

inline std::uint32_t Blend(std::uint32_t s, std::uint32_t d, int a, vt::PixelFormat f) {
  auto mix = [a](std::uint32_t sc, std::uint32_t dc) {
    return (sc * static_cast<std::uint32_t>(a) + dc * static_cast<std::uint32_t>(255 - a) + 127) / 255;
  };
  if (f == vt::PixelFormat::RGB565) {
    return (mix(s >> 11, d >> 11) << 11) | (mix((s >> 5) & 63, (d >> 5) & 63) << 5) | mix(s & 31, d & 31);
  }
  return (mix(s >> 16 & 255, d >> 16 & 255) << 16) | (mix(s >> 8 & 255, d >> 8 & 255) << 8) |
         mix(s & 255, d & 255);
}

inline void Draw(const MemoryView& d, int x, int y, std::uint32_t raw, int weight) {
  if (weight <= 0) return;
  if (weight >= 255) {
    Put(d, x, y, raw);
    return;
  }
  Put(d, x, y, Blend(raw, Get(d, x, y), weight, d.format));
}

// The source coordinate shown at destination coordinate d when [dOrigin, dOrigin + dLen) shows
// [sOrigin, sOrigin + sLen): nearest neighbour, sampling at pixel centres.
inline int MapAxis(int d, int dOrigin, int dLen, int sOrigin, int sLen) {
  const long long num = (2LL * (d - dOrigin) + 1) * sLen;
  const long long den = 2LL * dLen;
  const long long q = num >= 0 ? num / den : -((-num + den - 1) / den);
  return sOrigin + static_cast<int>(q);
}

}  // namespace depth::px
