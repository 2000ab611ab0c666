// Single pixels of a surface view: reading, writing and blending one at a time. The per-pixel
// paths (scaled clipping, transforms, lighting effects) use these; bulk work goes to the kernels.
#pragma once

#include <cstdint>
#include <cstring>

#include "surface.h"

namespace plane::px {

inline std::uint8_t* At(const SurfaceView& v, int x, int y) {
  return v.pixels + static_cast<std::ptrdiff_t>(y) * v.pitch +
         static_cast<std::ptrdiff_t>(x) * vt::BytesPerPixel(v.format);
}

inline std::uint32_t Get(const SurfaceView& v, int x, int y) {
  if (v.format == vt::PixelFormat::RGB565) {
    std::uint16_t p;
    std::memcpy(&p, At(v, x, y), 2);
    return p;
  }
  std::uint32_t p;
  std::memcpy(&p, At(v, x, y), 4);
  return p & 0xFFFFFF;
}

inline void Put(const SurfaceView& v, int x, int y, std::uint32_t raw) {
  if (v.format == vt::PixelFormat::RGB565) {
    const auto p = static_cast<std::uint16_t>(raw);
    std::memcpy(At(v, x, y), &p, 2);
  } else {
    std::memcpy(At(v, x, y), &raw, 4);
  }
}

// The source pixel's weight (0..255) when drawn: 0 where keyed or fully masked; the mask's alpha
// scaled by the constant alpha otherwise.
inline int Weight(const SurfaceView& s, int x, int y, std::uint32_t raw) {
  if (s.keyed && raw == s.key) return 0;
  int a = s.mask ? s.mask[static_cast<std::ptrdiff_t>(y) * s.width + x] : 255;
  if (s.alpha > 0 && s.alpha < 100) a = (a * s.alpha + 50) / 100;
  return a;
}

inline std::uint32_t Blend(std::uint32_t s, std::uint32_t d, int a, vt::PixelFormat f) {
  auto mix = [a](std::uint32_t sc, std::uint32_t dc) {
    return (sc * static_cast<std::uint32_t>(a) + dc * static_cast<std::uint32_t>(255 - a) + 127) / 255;
  };
  if (f == vt::PixelFormat::RGB565) {
    const std::uint32_t r = mix(s >> 11, d >> 11);
    const std::uint32_t g = mix((s >> 5) & 63, (d >> 5) & 63);
    const std::uint32_t b = mix(s & 31, d & 31);
    return (r << 11) | (g << 5) | b;
  }
  return (mix(s >> 16, d >> 16 & 255) << 16) | (mix(s >> 8 & 255, d >> 8 & 255) << 8) | mix(s & 255, d & 255);
}

// Draws one source pixel (raw colour, weight) onto the destination.
inline void Draw(const SurfaceView& d, int x, int y, std::uint32_t raw, int weight) {
  if (weight <= 0) return;
  if (weight >= 255) {
    Put(d, x, y, raw);
    return;
  }
  Put(d, x, y, Blend(raw, Get(d, x, y), weight, d.format));
}

}  // namespace plane::px
