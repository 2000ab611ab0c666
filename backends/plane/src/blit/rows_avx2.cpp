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


// The first k bytes (0..7) at p, in the low bytes of a word; nothing past them is read.
inline std::uint64_t LoadLow(const std::uint8_t* p, int k) {
  std::uint64_t v = 0;
  int at = 0;
  if (k & 4) {
    v = Load32(p);
    at = 4;
  }
  if (k & 2) {
    v |= std::uint64_t{Load16(p + at)} << 8 * at;
    at += 2;
  }
  if (k & 1) v |= std::uint64_t{p[at]} << 8 * at;
  return v;
}
inline void StoreLow(std::uint8_t* p, std::uint64_t v, int k) {
  int at = 0;
  if (k & 4) {
    Store32(p, static_cast<std::uint32_t>(v));
    at = 4;
  }
  if (k & 2) {
    Store16(p + at, static_cast<std::uint32_t>(v >> 8 * at));
    at += 2;
  }
  if (k & 1) p[at] = static_cast<std::uint8_t>(v >> 8 * at);
}
inline std::uint64_t Load64(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
inline void Store64(std::uint8_t* p, std::uint64_t v) { std::memcpy(p, &v, 8); }

// The first k bytes (0..15) at p, the rest of the vector 0; nothing past them is read.
PLANE_AVX2 inline __m128i LoadPart(const std::uint8_t* p, int k) {
  if (k < 8) return _mm_cvtsi64_si128(static_cast<long long>(LoadLow(p, k)));
  return _mm_set_epi64x(static_cast<long long>(LoadLow(p + 8, k - 8)), static_cast<long long>(Load64(p)));
}
PLANE_AVX2 inline void StorePart(std::uint8_t* p, __m128i v, int k) {
  if (k < 8) return StoreLow(p, static_cast<std::uint64_t>(_mm_cvtsi128_si64(v)), k);
  Store64(p, static_cast<std::uint64_t>(_mm_cvtsi128_si64(v)));
  StoreLow(p + 8, static_cast<std::uint64_t>(_mm_extract_epi64(v, 1)), k - 8);
}
// The same for 0..31 bytes of a 256-bit vector.
struct Wide {};
PLANE_AVX2 inline __m256i LoadPart(const std::uint8_t* p, int k, Wide) {
  if (k < 16) return _mm256_zextsi128_si256(LoadPart(p, k));
  return _mm256_set_m128i(LoadPart(p + 16, k - 16), _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}
PLANE_AVX2 inline void StorePart(std::uint8_t* p, __m256i v, int k) {
  if (k < 16) return StorePart(p, _mm256_castsi256_si128(v), k);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm256_castsi256_si128(v));
  StorePart(p + 16, _mm256_extracti128_si256(v, 1), k - 16);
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

namespace {

// The weights of 16 565 pixels from their mask bytes, scaled and keyed out as the row asks.
struct Weights16 {
  int percent;
  bool keyed;
  __m256i pv, fifty, kv;
  PLANE_AVX2 Weights16(int p, bool k, std::uint32_t key)
      : percent(p), keyed(k), pv(_mm256_set1_epi16(static_cast<short>(p))), fifty(_mm256_set1_epi16(50)),
        kv(_mm256_set1_epi16(static_cast<short>(key))) {}
  PLANE_AVX2 __m256i Blend(__m256i sv, __m256i dv, __m128i mv) const {
    __m256i w = _mm256_cvtepu8_epi16(mv);
    if (percent) w = Scale(w, pv, fifty);
    if (keyed) w = _mm256_andnot_si256(_mm256_cmpeq_epi16(sv, kv), w);
    return Blend565x16(sv, dv, w);
  }
};

// The same for 8 32-bit pixels, their mask bytes in one word. Each pixel's weight is spread over
// its four bytes and paired with 255 minus it, so that one maddubs per 16 channels mixes them
// (as MixPairs does for a constant weight).
struct Weights32 {
  int percent;
  bool keyed;
  __m256i kv, cm, spread;
  __m128i pv;
  PLANE_AVX2 Weights32(int p, bool k, std::uint32_t key)
      : percent(p), keyed(k), kv(_mm256_set1_epi32(static_cast<int>(key))), cm(_mm256_set1_epi32(kColourBits32)),
        spread(_mm256_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 7,
                                7, 7, 7)),
        pv(_mm_set1_epi16(static_cast<short>(p))) {}
  PLANE_AVX2 __m256i Blend(__m256i sv, __m256i dv, std::uint64_t bits) const {
    if (percent) {
      const __m128i w = _mm_cvtepu8_epi16(_mm_cvtsi64_si128(static_cast<long long>(bits)));
      const __m128i x = _mm_add_epi16(_mm_mullo_epi16(w, pv), _mm_set1_epi16(50));
      const __m128i scaled = _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(41944))), 6);
      bits = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_packus_epi16(scaled, scaled)));
    }
    __m256i wb = _mm256_shuffle_epi8(_mm256_set1_epi64x(static_cast<long long>(bits)), spread);
    if (keyed) wb = _mm256_andnot_si256(_mm256_cmpeq_epi32(_mm256_and_si256(sv, cm), kv), wb);
    const __m256i iw = _mm256_xor_si256(wb, _mm256_set1_epi8(-1));
    const __m256i bias = _mm256_set1_epi8(-128);
    const __m256i x = _mm256_xor_si256(sv, bias), y = _mm256_xor_si256(dv, bias);
    return _mm256_packus_epi16(MixPairs(_mm256_unpacklo_epi8(x, y), _mm256_unpacklo_epi8(wb, iw)),
                               MixPairs(_mm256_unpackhi_epi8(x, y), _mm256_unpackhi_epi8(wb, iw)));
  }
};

// One masked row. A row of at least one vector group ends with a group that ends at the row's end;
// where that group overlaps the one before it, its pixels were read before that one was written, so
// it computes the same values again. A shorter row is one partial group, read and written
// piecewise, never past the row. So narrow rows take no scalar steps and read nothing outside.
PLANE_AVX2 inline void MaskRow16(std::uint8_t* d, const std::uint8_t* s, const std::uint8_t* m, int n,
                                 const Weights16& k) {
  const bool plain = k.percent == 0 && !k.keyed;
  const __m128i ones = _mm_set1_epi8(-1);
  if (n < 16) {
    const __m128i mv = LoadPart(m, n);
    if (_mm_testz_si128(mv, mv)) return;
    const __m256i sv = LoadPart(s, 2 * n, Wide{});
    const int all = (1 << n) - 1;
    const bool opaque = plain && (_mm_movemask_epi8(_mm_cmpeq_epi8(mv, ones)) & all) == all;
    StorePart(d, opaque ? sv : k.Blend(sv, LoadPart(d, 2 * n, Wide{}), mv), 2 * n);
    return;
  }
  const int last = n - 16;
  const __m128i lastM = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + last));
  const __m256i lastS = LoadU(s + 2 * last), lastD = LoadU(d + 2 * last);
  for (int i = 0; i < last; i += 16) {
    const __m128i mv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + i));
    if (_mm_testz_si128(mv, mv)) continue;
    const __m256i sv = LoadU(s + 2 * i);
    if (plain && _mm_movemask_epi8(_mm_cmpeq_epi8(mv, ones)) == 0xFFFF) {
      StoreU(d + 2 * i, sv);
      continue;
    }
    StoreU(d + 2 * i, k.Blend(sv, LoadU(d + 2 * i), mv));
  }
  if (_mm_testz_si128(lastM, lastM)) return;
  const bool opaque = plain && _mm_movemask_epi8(_mm_cmpeq_epi8(lastM, ones)) == 0xFFFF;
  StoreU(d + 2 * last, opaque ? lastS : k.Blend(lastS, lastD, lastM));
}

PLANE_AVX2 inline void MaskRow32(std::uint8_t* d, const std::uint8_t* s, const std::uint8_t* m, int n,
                                 const Weights32& k) {
  const bool plain = k.percent == 0 && !k.keyed;
  if (n < 8) {
    const std::uint64_t bits = LoadLow(m, n);
    if (bits == 0) return;
    const __m256i sv = LoadPart(s, 4 * n, Wide{});
    if (plain && bits == (std::uint64_t{1} << 8 * n) - 1) {
      StorePart(d, sv, 4 * n);
      return;
    }
    StorePart(d, k.Blend(sv, LoadPart(d, 4 * n, Wide{}), bits), 4 * n);
    return;
  }
  const int last = n - 8;
  std::uint64_t lastBits;
  std::memcpy(&lastBits, m + last, 8);
  const __m256i lastS = LoadU(s + 4 * last), lastD = LoadU(d + 4 * last);
  for (int i = 0; i < last; i += 8) {
    std::uint64_t bits;
    std::memcpy(&bits, m + i, 8);
    if (bits == 0) continue;
    const __m256i sv = LoadU(s + 4 * i);
    if (plain && bits == ~std::uint64_t{0}) {
      StoreU(d + 4 * i, sv);
      continue;
    }
    StoreU(d + 4 * i, k.Blend(sv, LoadU(d + 4 * i), bits));
  }
  if (lastBits == 0) return;
  StoreU(d + 4 * last, plain && lastBits == ~std::uint64_t{0} ? lastS : k.Blend(lastS, lastD, lastBits));
}

}  // namespace

PLANE_AVX2 void Mask16(std::uint8_t* d, const std::uint8_t* s, const std::uint8_t* m, int n, int percent, bool keyed,
                      std::uint32_t key) {
  MaskRow16(d, s, m, n, Weights16(percent, keyed, key));
}

PLANE_AVX2 void Mask32(std::uint8_t* d, const std::uint8_t* s, const std::uint8_t* m, int n, int percent, bool keyed,
                      std::uint32_t key) {
  MaskRow32(d, s, m, n, Weights32(percent, keyed, key));
}

PLANE_AVX2 void MaskArea16(std::uint8_t* d, int dPitch, const std::uint8_t* s, int sPitch, const std::uint8_t* m,
                          int mPitch, int n, int h, int percent, bool keyed, std::uint32_t key) {
  const Weights16 k(percent, keyed, key);
  for (int y = 0; y < h; ++y, d += dPitch, s += sPitch, m += mPitch) MaskRow16(d, s, m, n, k);
}

PLANE_AVX2 void MaskArea32(std::uint8_t* d, int dPitch, const std::uint8_t* s, int sPitch, const std::uint8_t* m,
                          int mPitch, int n, int h, int percent, bool keyed, std::uint32_t key) {
  const Weights32 k(percent, keyed, key);
  for (int y = 0; y < h; ++y, d += dPitch, s += sPitch, m += mPitch) MaskRow32(d, s, m, n, k);
}

}  // namespace plane::blit::rows::avx2
#endif
