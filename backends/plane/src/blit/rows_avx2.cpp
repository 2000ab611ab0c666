// The row kernels' AVX2 steps: the SSE2 steps of rows.cpp at twice the width, compiled for AVX2
// function by function and chosen at run time, so that the program still runs on older
// processors. AVX2 packs and unpacks within 128-bit halves; the weight spreading follows the same
// halves, so pixels keep their places.
#include "blit/rows.h"

#include "blit/rows_sse2.h"

#if PLANE_BLIT_X86
#include <immintrin.h>

#define PLANE_AVX2 __attribute__((target("avx2")))

namespace plane::blit::rows::avx2 {
namespace {

PLANE_AVX2 inline __m256i LoadU(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
PLANE_AVX2 inline void StoreU(void* p, __m256i v) { _mm256_storeu_si256(static_cast<__m256i*>(p), v); }
PLANE_AVX2 inline __m256i Select(__m256i take, __m256i a, __m256i b) { return _mm256_blendv_epi8(b, a, take); }

PLANE_AVX2 inline __m256i Mix16(__m256i s, __m256i d, __m256i w) {
  const __m256i iw = _mm256_sub_epi16(_mm256_set1_epi16(255), w);
  __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(s, w), _mm256_mullo_epi16(d, iw));
  t = _mm256_add_epi16(t, _mm256_set1_epi16(128));
  return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

PLANE_AVX2 inline __m256i Blend565x16(__m256i s, __m256i d, __m256i w) {
  const __m256i m5 = _mm256_set1_epi16(31), m6 = _mm256_set1_epi16(63);
  const __m256i r = Mix16(_mm256_srli_epi16(s, 11), _mm256_srli_epi16(d, 11), w);
  const __m256i g = Mix16(_mm256_and_si256(_mm256_srli_epi16(s, 5), m6), _mm256_and_si256(_mm256_srli_epi16(d, 5), m6), w);
  const __m256i b = Mix16(_mm256_and_si256(s, m5), _mm256_and_si256(d, m5), w);
  return _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(r, 11), _mm256_slli_epi16(g, 5)), b);
}

PLANE_AVX2 inline __m256i Blend8888x8(__m256i s, __m256i d, __m256i wlo, __m256i whi) {
  const __m256i z = _mm256_setzero_si256();
  const __m256i lo = Mix16(_mm256_unpacklo_epi8(s, z), _mm256_unpacklo_epi8(d, z), wlo);
  const __m256i hi = Mix16(_mm256_unpackhi_epi8(s, z), _mm256_unpackhi_epi8(d, z), whi);
  return _mm256_packus_epi16(lo, hi);
}

// Four channels of two pixels per 128-bit half with one constant weight, one multiply per 16
// channels: maddubs takes each source and destination byte pair, made signed by the bias
// -128, with the weight pair (w, 255 - w), and gives s w + d (255 - w) - 128 * 255, which lies
// within -32640..32385, so never saturates. Adding 32768 (128 * 255 + 128) makes it the Mix
// sum t, and t * 257 >> 16 finishes as Mix16 does. (Finishing with shifts instead ran slower.)
PLANE_AVX2 inline __m256i MixPairs(__m256i pairs, __m256i wpair) {
  const __m256i t = _mm256_xor_si256(_mm256_maddubs_epi16(wpair, pairs), _mm256_set1_epi16(-32768));
  return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}
PLANE_AVX2 inline __m256i BlendConst8888x8(__m256i s, __m256i d, __m256i wpair) {
  const __m256i bias = _mm256_set1_epi8(-128);
  const __m256i x = _mm256_xor_si256(s, bias), y = _mm256_xor_si256(d, bias);
  return _mm256_packus_epi16(MixPairs(_mm256_unpacklo_epi8(x, y), wpair), MixPairs(_mm256_unpackhi_epi8(x, y), wpair));
}

// Weight 128 without multiplies: Half8888x4 of rows_sse2.h at twice the width.
PLANE_AVX2 inline __m256i Half8888x8(__m256i s, __m256i d) {
  const __m256i down = _mm256_min_epu8(_mm256_subs_epu8(d, s), _mm256_set1_epi8(1));
  return _mm256_avg_epu8(s, _mm256_sub_epi8(d, down));
}

PLANE_AVX2 inline __m256i Half16(__m256i s, __m256i d) {
  const __m256i down = _mm256_min_epu16(_mm256_subs_epu16(d, s), _mm256_set1_epi16(1));
  return _mm256_avg_epu16(s, _mm256_sub_epi16(d, down));
}
PLANE_AVX2 inline __m256i Half565x16(__m256i s, __m256i d) {
  const __m256i m5 = _mm256_set1_epi16(31), m6 = _mm256_set1_epi16(63);
  const __m256i r = Half16(_mm256_srli_epi16(s, 11), _mm256_srli_epi16(d, 11));
  const __m256i g = Half16(_mm256_and_si256(_mm256_srli_epi16(s, 5), m6), _mm256_and_si256(_mm256_srli_epi16(d, 5), m6));
  const __m256i b = Half16(_mm256_and_si256(s, m5), _mm256_and_si256(d, m5));
  return _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(r, 11), _mm256_slli_epi16(g, 5)), b);
}

PLANE_AVX2 inline __m256i SpreadLo(__m256i w32) {
  const __m256i a = _mm256_unpacklo_epi32(w32, w32);
  return _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
}
PLANE_AVX2 inline __m256i SpreadHi(__m256i w32) {
  const __m256i a = _mm256_unpackhi_epi32(w32, w32);
  return _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
}

// (w * percent + 50) / 100 per 16-bit lane (also right for 32-bit lanes whose top halves are 0
// in w, percent and fifty).
PLANE_AVX2 inline __m256i Scale(__m256i w, __m256i percent, __m256i fifty) {
  const __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(w, percent), fifty);
  return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(static_cast<short>(41944))), 6);
}

}  // namespace

PLANE_AVX2 void Key16(std::uint8_t* d, const std::uint8_t* s, int n, std::uint32_t key) {
  const __m256i kv = _mm256_set1_epi16(static_cast<short>(key));
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m256i sv = LoadU(s + 2 * i);
    const __m256i k = _mm256_cmpeq_epi16(sv, kv);
    const int bits = _mm256_movemask_epi8(k);
    if (bits == -1) continue;
    StoreU(d + 2 * i, bits == 0 ? sv : Select(k, LoadU(d + 2 * i), sv));
  }
  Key16From(i, d, s, n, key);
}

PLANE_AVX2 void Key32(std::uint8_t* d, const std::uint8_t* s, int n, std::uint32_t key) {
  const __m256i kv = _mm256_set1_epi32(static_cast<int>(key)), cm = _mm256_set1_epi32(kColourBits32);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i sv = LoadU(s + 4 * i);
    const __m256i k = _mm256_cmpeq_epi32(_mm256_and_si256(sv, cm), kv);
    const int bits = _mm256_movemask_epi8(k);
    if (bits == -1) continue;
    StoreU(d + 4 * i, bits == 0 ? sv : Select(k, LoadU(d + 4 * i), sv));
  }
  Key32From(i, d, s, n, key);
}

PLANE_AVX2 void Const16(std::uint8_t* d, const std::uint8_t* s, int n, int w, bool keyed, std::uint32_t key) {
  const __m256i wv = _mm256_set1_epi16(static_cast<short>(w)), kv = _mm256_set1_epi16(static_cast<short>(key));
  int i = 0;
  if (w == 128) {
    for (; i + 16 <= n; i += 16) {
      const __m256i sv = LoadU(s + 2 * i), dv = LoadU(d + 2 * i);
      __m256i r = Half565x16(sv, dv);
      if (keyed) r = Select(_mm256_cmpeq_epi16(sv, kv), dv, r);
      StoreU(d + 2 * i, r);
    }
  }
  for (; i + 16 <= n; i += 16) {
    const __m256i sv = LoadU(s + 2 * i), dv = LoadU(d + 2 * i);
    __m256i r = Blend565x16(sv, dv, wv);
    if (keyed) r = Select(_mm256_cmpeq_epi16(sv, kv), dv, r);
    StoreU(d + 2 * i, r);
  }
  Const16From(i, d, s, n, w, keyed, key);
}

PLANE_AVX2 void Const32(std::uint8_t* d, const std::uint8_t* s, int n, int w, bool keyed, std::uint32_t key) {
  const __m256i wpair = _mm256_set1_epi16(static_cast<short>(w | (255 - w) << 8));
  const __m256i kv = _mm256_set1_epi32(static_cast<int>(key)), cm = _mm256_set1_epi32(kColourBits32);
  int i = 0;
  if (w == 128) {
    for (; i + 8 <= n; i += 8) {
      const __m256i sv = LoadU(s + 4 * i), dv = LoadU(d + 4 * i);
      __m256i r = Half8888x8(sv, dv);
      if (keyed) r = Select(_mm256_cmpeq_epi32(_mm256_and_si256(sv, cm), kv), dv, r);
      StoreU(d + 4 * i, r);
    }
  }
  for (; i + 8 <= n; i += 8) {
    const __m256i sv = LoadU(s + 4 * i), dv = LoadU(d + 4 * i);
    __m256i r = BlendConst8888x8(sv, dv, wpair);
    if (keyed) r = Select(_mm256_cmpeq_epi32(_mm256_and_si256(sv, cm), kv), dv, r);
    StoreU(d + 4 * i, r);
  }
  Const32From(i, d, s, n, w, keyed, key);
}

PLANE_AVX2 void Mask16(std::uint8_t* d, const std::uint8_t* s, const std::uint8_t* m, int n, int percent, bool keyed,
                      std::uint32_t key) {
  const __m256i pv = _mm256_set1_epi16(static_cast<short>(percent)), fifty = _mm256_set1_epi16(50);
  const __m256i kv = _mm256_set1_epi16(static_cast<short>(key));
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m128i mv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + i));
    if (_mm_testz_si128(mv, mv)) continue;
    const __m256i sv = LoadU(s + 2 * i);
    if (percent == 0 && !keyed && _mm_movemask_epi8(_mm_cmpeq_epi8(mv, _mm_set1_epi8(-1))) == 0xFFFF) {
      StoreU(d + 2 * i, sv);
      continue;
    }
    __m256i w = _mm256_cvtepu8_epi16(mv);
    if (percent) w = Scale(w, pv, fifty);
    if (keyed) w = _mm256_andnot_si256(_mm256_cmpeq_epi16(sv, kv), w);
    StoreU(d + 2 * i, Blend565x16(sv, LoadU(d + 2 * i), w));
  }
  Mask16From(i, d, s, m, n, percent, keyed, key);
}

PLANE_AVX2 void Mask32(std::uint8_t* d, const std::uint8_t* s, const std::uint8_t* m, int n, int percent, bool keyed,
                      std::uint32_t key) {
  const __m256i pv = _mm256_set1_epi32(percent), fifty = _mm256_set1_epi32(50);
  const __m256i kv = _mm256_set1_epi32(static_cast<int>(key)), cm = _mm256_set1_epi32(kColourBits32);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t bits;
    std::memcpy(&bits, m + i, 8);
    if (bits == 0) continue;
    const __m256i sv = LoadU(s + 4 * i);
    if (bits == ~std::uint64_t{0} && percent == 0 && !keyed) {
      StoreU(d + 4 * i, sv);
      continue;
    }
    __m256i w = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(bits)));
    if (percent) w = Scale(w, pv, fifty);
    if (keyed) w = _mm256_andnot_si256(_mm256_cmpeq_epi32(_mm256_and_si256(sv, cm), kv), w);
    StoreU(d + 4 * i, Blend8888x8(sv, LoadU(d + 4 * i), SpreadLo(w), SpreadHi(w)));
  }
  Mask32From(i, d, s, m, n, percent, keyed, key);
}

}  // namespace plane::blit::rows::avx2
#endif
