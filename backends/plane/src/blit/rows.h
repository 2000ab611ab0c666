// Row kernels behind blit.h: one row of n pixels at a time, pointers already at the first pixel.
// Each has a scalar form (the definition of the result) and, where the machine has SSE2, a vector
// form that gives the same bits.
#pragma once

#include <cstdint>
#include <cstring>

#include "vantor/backend.h"

namespace plane::blit::rows {

inline std::uint16_t Load16(const std::uint8_t* p) {
  std::uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
inline std::uint32_t Load32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void Store16(std::uint8_t* p, std::uint32_t v) {
  const auto w = static_cast<std::uint16_t>(v);
  std::memcpy(p, &w, 2);
}
inline void Store32(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }

// (s * w + d * (255 - w) + 127) / 255 without the division: exact for every 8-bit input.
inline std::uint32_t Mix(std::uint32_t s, std::uint32_t d, std::uint32_t w) {
  const std::uint32_t t = s * w + d * (255 - w) + 128;
  return (t + (t >> 8)) >> 8;
}

inline std::uint32_t Blend565(std::uint32_t s, std::uint32_t d, std::uint32_t w) {
  return Mix(s >> 11, d >> 11, w) << 11 | Mix((s >> 5) & 63, (d >> 5) & 63, w) << 5 | Mix(s & 31, d & 31, w);
}

inline std::uint32_t Blend8888(std::uint32_t s, std::uint32_t d, std::uint32_t w) {
  std::uint32_t r = 0;
  for (int shift = 0; shift < 32; shift += 8) r |= Mix((s >> shift) & 255, (d >> shift) & 255, w) << shift;
  return r;
}

// A mask value scaled by a constant alpha percent (1..99).
inline std::uint32_t Scale(std::uint32_t w, int percent) {
  return (w * static_cast<std::uint32_t>(percent) + 50) / 100;
}

constexpr std::uint32_t kColourBits32 = 0xFFFFFF;

// The transparency flags of one pixel: keyFlags where it has the key colour, with kClearPixel where
// its mask byte (m, null without a mask) is 0.
inline std::uint8_t PixelFlags(bool isKey, const std::uint8_t* m, std::uint8_t keyFlags) {
  return static_cast<std::uint8_t>((isKey ? keyFlags : 0) | (m && *m == 0 ? kClearPixel : 0));
}

// Sixteen bytes: one vector load and store.
inline void Copy16Bytes(std::uint8_t* d, const std::uint8_t* s) { std::memcpy(d, s, 16); }

// Whether the kernels may use AVX2 (on by default where the processor has it). The vector widths
// must agree bit for bit; tests turn it off to check the narrower paths.
bool Avx2Enabled();
void EnableAvx2(bool on);  // ignored where the processor lacks it

// Copies the pixels that differ from the key.
void Key16(std::uint8_t* d, const std::uint8_t* s, int n, std::uint32_t key);
void Key32(std::uint8_t* d, const std::uint8_t* s, int n, std::uint32_t key);
// Blends every pixel with weight w (1..254), skipping keyed ones when keyed.
void Const16(std::uint8_t* d, const std::uint8_t* s, int n, int w, bool keyed, std::uint32_t key);
void Const32(std::uint8_t* d, const std::uint8_t* s, int n, int w, bool keyed, std::uint32_t key);
// Blends with the mask's weights, scaled by percent (0: unscaled), skipping keyed pixels.
void Mask16(std::uint8_t* d, const std::uint8_t* s, const std::uint8_t* m, int n, int percent, bool keyed,
            std::uint32_t key);
void Mask32(std::uint8_t* d, const std::uint8_t* s, const std::uint8_t* m, int n, int percent, bool keyed,
            std::uint32_t key);
// The same over h rows of n pixels, each buffer's rows its own pitch apart: one call and one setup
// for a whole area, since glyphs and small sprites have many short rows.
void MaskArea16(std::uint8_t* d, int dPitch, const std::uint8_t* s, int sPitch, const std::uint8_t* m, int mPitch,
                int n, int h, int percent, bool keyed, std::uint32_t key);
void MaskArea32(std::uint8_t* d, int dPitch, const std::uint8_t* s, int sPitch, const std::uint8_t* m, int mPitch,
                int n, int h, int percent, bool keyed, std::uint32_t key);
// Pixel reads; m null without a mask.
void Read16(const std::uint8_t* s, const std::uint8_t* m, int n, bool keyed, std::uint32_t key, MvPixel* out);
void Read32(const std::uint8_t* s, const std::uint8_t* m, int n, bool keyed, std::uint32_t key, MvPixel* out);
// Transparency reads of h rows of n pixels each (rows pitch bytes apart, mask rows maskPitch; m null
// without a mask), n bytes a row into out: keyFlags for a pixel of the key colour (when keyed),
// kClearPixel added where the mask is 0. Whole areas, since the rows of sprites are short.
void Flags16(const std::uint8_t* s, int pitch, const std::uint8_t* m, int maskPitch, int n, int h, bool keyed,
             std::uint32_t key, std::uint8_t keyFlags, std::uint8_t* out);
void Flags32(const std::uint8_t* s, int pitch, const std::uint8_t* m, int maskPitch, int n, int h, bool keyed,
             std::uint32_t key, std::uint8_t keyFlags, std::uint8_t* out);

#if defined(__x86_64__) || defined(__i386__)
#define PLANE_BLIT_X86 1
// The AVX2 kernels, for processors that have it (Avx2Enabled). Pixel reads have none: their
// interleaving crosses the 128-bit halves, which made them slower than SSE2.
namespace avx2 {
void Key16(std::uint8_t* d, const std::uint8_t* s, int n, std::uint32_t key);
void Key32(std::uint8_t* d, const std::uint8_t* s, int n, std::uint32_t key);
void Const16(std::uint8_t* d, const std::uint8_t* s, int n, int w, bool keyed, std::uint32_t key);
void Const32(std::uint8_t* d, const std::uint8_t* s, int n, int w, bool keyed, std::uint32_t key);
void Mask16(std::uint8_t* d, const std::uint8_t* s, const std::uint8_t* m, int n, int percent, bool keyed,
           std::uint32_t key);
void Mask32(std::uint8_t* d, const std::uint8_t* s, const std::uint8_t* m, int n, int percent, bool keyed,
           std::uint32_t key);
void MaskArea16(std::uint8_t* d, int dPitch, const std::uint8_t* s, int sPitch, const std::uint8_t* m, int mPitch,
                int n, int h, int percent, bool keyed, std::uint32_t key);
void MaskArea32(std::uint8_t* d, int dPitch, const std::uint8_t* s, int sPitch, const std::uint8_t* m, int mPitch,
                int n, int h, int percent, bool keyed, std::uint32_t key);
}  // namespace avx2
#else
#define PLANE_BLIT_X86 0
#endif

}  // namespace plane::blit::rows
