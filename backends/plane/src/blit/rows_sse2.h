// The SSE2 steps and scalar steps of the row kernels, shared by the plain kernels (rows.cpp) and
// the AVX2 ones (rows_avx2.cpp), which finish their rows with them. Each XFrom(i, ...) draws
// pixels i..n-1 of the row; the caller has already narrowed the key to the format's bits.
#pragma once

#include "blit/rows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define PLANE_BLIT_SSE2 1
#else
#define PLANE_BLIT_SSE2 0
#endif

namespace plane::blit::rows {

// One pixel of each kernel; the vector loops must give the same bits.
inline void KeyPixel16(std::uint8_t* d, const std::uint8_t* s, std::uint32_t key) {
  const std::uint32_t p = Load16(s);
  if (p != key) Store16(d, p);
}
inline void KeyPixel32(std::uint8_t* d, const std::uint8_t* s, std::uint32_t key) {
  const std::uint32_t p = Load32(s);
  if ((p & kColourBits32) != key) Store32(d, p);
}
inline void MaskPixel16(std::uint8_t* d, const std::uint8_t* s, std::uint32_t w, bool keyed, std::uint32_t key) {
  const std::uint32_t p = Load16(s);
  if (w == 0 || (keyed && p == key)) return;
  Store16(d, w == 255 ? p : Blend565(p, Load16(d), w));
}
inline void MaskPixel32(std::uint8_t* d, const std::uint8_t* s, std::uint32_t w, bool keyed, std::uint32_t key) {
  const std::uint32_t p = Load32(s);
  if (w == 0 || (keyed && (p & kColourBits32) == key)) return;
  Store32(d, w == 255 ? p : Blend8888(p, Load32(d), w));
}
inline std::uint32_t Transparency(const std::uint8_t* m, int i, bool isKey) {
  if (isKey) return kTransparentPixel;
  if (!m) return 0;
  return m[i] == 0 ? kTransparentPixel : 255u - m[i];
}

#if PLANE_BLIT_SSE2
inline __m128i LoadU(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
inline void StoreU(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }
inline __m128i Select(__m128i take, __m128i a, __m128i b) {  // take ? a : b
  return _mm_or_si128(_mm_and_si128(take, a), _mm_andnot_si128(take, b));
}

// Mix on 16-bit lanes: (s * w + d * (255 - w) + 128) * 257 >> 16, which fits 16 bits. Of the
// forms tried this one, three multiplies and no shifts, ran fastest.
inline __m128i Mix16(__m128i s, __m128i d, __m128i w) {
  const __m128i iw = _mm_sub_epi16(_mm_set1_epi16(255), w);
  __m128i t = _mm_add_epi16(_mm_mullo_epi16(s, w), _mm_mullo_epi16(d, iw));
  t = _mm_add_epi16(t, _mm_set1_epi16(128));
  return _mm_mulhi_epu16(t, _mm_set1_epi16(257));
}

// Eight 565 pixels, one weight per 16-bit lane: the three channels apart, then together again.
inline __m128i Blend565x8(__m128i s, __m128i d, __m128i w) {
  const __m128i m5 = _mm_set1_epi16(31), m6 = _mm_set1_epi16(63);
  const __m128i r = Mix16(_mm_srli_epi16(s, 11), _mm_srli_epi16(d, 11), w);
  const __m128i g = Mix16(_mm_and_si128(_mm_srli_epi16(s, 5), m6), _mm_and_si128(_mm_srli_epi16(d, 5), m6), w);
  const __m128i b = Mix16(_mm_and_si128(s, m5), _mm_and_si128(d, m5), w);
  return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, 11), _mm_slli_epi16(g, 5)), b);
}

// Four 32-bit pixels; wlo / whi hold the weights of pixels 0-1 / 2-3, one per channel lane.
inline __m128i Blend8888x4(__m128i s, __m128i d, __m128i wlo, __m128i whi) {
  const __m128i z = _mm_setzero_si128();
  const __m128i lo = Mix16(_mm_unpacklo_epi8(s, z), _mm_unpacklo_epi8(d, z), wlo);
  const __m128i hi = Mix16(_mm_unpackhi_epi8(s, z), _mm_unpackhi_epi8(d, z), whi);
  return _mm_packus_epi16(lo, hi);
}

// Every byte mixed with weight 128 (a constant alpha of 50 %), with no multiplies. The mix
// (128 s + 127 d + 127) / 255 is the average of s and d rounded towards s: rounded up where
// s > d, down where s < d (the plain rounded-up average is off by one for a quarter of the
// pairs). avg_epu8 rounds up, and rounding (s + d) / 2 down is rounding (s + d - 1) / 2 up, so
// d loses 1 where it exceeds s: min(d -sat s, 1). The tests check every pair of bytes.
inline __m128i Half8888x4(__m128i s, __m128i d) {
  const __m128i down = _mm_min_epu8(_mm_subs_epu8(d, s), _mm_set1_epi8(1));
  return _mm_avg_epu8(s, _mm_sub_epi8(d, down));
}

// The same rounding on 16-bit lanes: eight 565 pixels mixed with weight 128, channel by channel.
// The rounding holds for every pair of channel values up to 255, so also for 5 and 6 bits.
inline __m128i Half16(__m128i s, __m128i d) {
  const __m128i down = _mm_min_epi16(_mm_subs_epu16(d, s), _mm_set1_epi16(1));
  return _mm_avg_epu16(s, _mm_sub_epi16(d, down));
}
inline __m128i Half565x8(__m128i s, __m128i d) {
  const __m128i m5 = _mm_set1_epi16(31), m6 = _mm_set1_epi16(63);
  const __m128i r = Half16(_mm_srli_epi16(s, 11), _mm_srli_epi16(d, 11));
  const __m128i g = Half16(_mm_and_si128(_mm_srli_epi16(s, 5), m6), _mm_and_si128(_mm_srli_epi16(d, 5), m6));
  const __m128i b = Half16(_mm_and_si128(s, m5), _mm_and_si128(d, m5));
  return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, 11), _mm_slli_epi16(g, 5)), b);
}

// Weights in 32-bit lanes to one 16-bit lane per channel: pixels 0-1 and pixels 2-3.
inline __m128i SpreadLo(__m128i w32) {
  const __m128i a = _mm_unpacklo_epi32(w32, w32);
  return _mm_or_si128(a, _mm_slli_epi32(a, 16));
}
inline __m128i SpreadHi(__m128i w32) {
  const __m128i a = _mm_unpackhi_epi32(w32, w32);
  return _mm_or_si128(a, _mm_slli_epi32(a, 16));
}

// (w * percent + 50) / 100 on 16-bit lanes: the division as a multiply, exact below 43700.
inline __m128i Scale16(__m128i w, __m128i percent) {
  const __m128i x = _mm_add_epi16(_mm_mullo_epi16(w, percent), _mm_set1_epi16(50));
  return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(41944))), 6);
}
#endif


inline void Key16From(int i, std::uint8_t* d, const std::uint8_t* s, int n, std::uint32_t key) {
#if PLANE_BLIT_SSE2
  const __m128i kv = _mm_set1_epi16(static_cast<short>(key));
  for (; i + 8 <= n; i += 8) {
    const __m128i sv = LoadU(s + 2 * i);
    const __m128i k = _mm_cmpeq_epi16(sv, kv);
    const int bits = _mm_movemask_epi8(k);
    if (bits == 0xFFFF) continue;
    if (bits == 0) {
      StoreU(d + 2 * i, sv);
      continue;
    }
    StoreU(d + 2 * i, Select(k, LoadU(d + 2 * i), sv));
  }
#endif
  for (; i < n; ++i) KeyPixel16(d + 2 * i, s + 2 * i, key);
}

inline void Key32From(int i, std::uint8_t* d, const std::uint8_t* s, int n, std::uint32_t key) {
#if PLANE_BLIT_SSE2
  const __m128i kv = _mm_set1_epi32(static_cast<int>(key)), cm = _mm_set1_epi32(kColourBits32);
  for (; i + 4 <= n; i += 4) {
    const __m128i sv = LoadU(s + 4 * i);
    const __m128i k = _mm_cmpeq_epi32(_mm_and_si128(sv, cm), kv);
    const int bits = _mm_movemask_epi8(k);
    if (bits == 0xFFFF) continue;
    if (bits == 0) {
      StoreU(d + 4 * i, sv);
      continue;
    }
    StoreU(d + 4 * i, Select(k, LoadU(d + 4 * i), sv));
  }
#endif
  for (; i < n; ++i) KeyPixel32(d + 4 * i, s + 4 * i, key);
}

inline void Const16From(int i, std::uint8_t* d, const std::uint8_t* s, int n, int w, bool keyed, std::uint32_t key) {
#if PLANE_BLIT_SSE2
  const __m128i wv = _mm_set1_epi16(static_cast<short>(w)), kv = _mm_set1_epi16(static_cast<short>(key));
  if (w == 128) {
    for (; i + 8 <= n; i += 8) {
      const __m128i sv = LoadU(s + 2 * i), dv = LoadU(d + 2 * i);
      __m128i r = Half565x8(sv, dv);
      if (keyed) r = Select(_mm_cmpeq_epi16(sv, kv), dv, r);
      StoreU(d + 2 * i, r);
    }
  }
  for (; i + 8 <= n; i += 8) {
    const __m128i sv = LoadU(s + 2 * i), dv = LoadU(d + 2 * i);
    __m128i r = Blend565x8(sv, dv, wv);
    if (keyed) r = Select(_mm_cmpeq_epi16(sv, kv), dv, r);
    StoreU(d + 2 * i, r);
  }
#endif
  for (; i < n; ++i) MaskPixel16(d + 2 * i, s + 2 * i, static_cast<std::uint32_t>(w), keyed, key);
}

inline void Const32From(int i, std::uint8_t* d, const std::uint8_t* s, int n, int w, bool keyed, std::uint32_t key) {
#if PLANE_BLIT_SSE2
  const __m128i wv = _mm_set1_epi16(static_cast<short>(w));
  const __m128i kv = _mm_set1_epi32(static_cast<int>(key)), cm = _mm_set1_epi32(kColourBits32);
  if (w == 128) {
    for (; i + 4 <= n; i += 4) {
      const __m128i sv = LoadU(s + 4 * i), dv = LoadU(d + 4 * i);
      __m128i r = Half8888x4(sv, dv);
      if (keyed) r = Select(_mm_cmpeq_epi32(_mm_and_si128(sv, cm), kv), dv, r);
      StoreU(d + 4 * i, r);
    }
  }
  for (; i + 4 <= n; i += 4) {
    const __m128i sv = LoadU(s + 4 * i), dv = LoadU(d + 4 * i);
    __m128i r = Blend8888x4(sv, dv, wv, wv);
    if (keyed) r = Select(_mm_cmpeq_epi32(_mm_and_si128(sv, cm), kv), dv, r);
    StoreU(d + 4 * i, r);
  }
#endif
  for (; i < n; ++i) MaskPixel32(d + 4 * i, s + 4 * i, static_cast<std::uint32_t>(w), keyed, key);
}

inline void Mask16From(int i, std::uint8_t* d, const std::uint8_t* s, const std::uint8_t* m, int n, int percent, bool keyed,
            std::uint32_t key) {
#if PLANE_BLIT_SSE2
  const __m128i z = _mm_setzero_si128(), pv = _mm_set1_epi16(static_cast<short>(percent));
  const __m128i kv = _mm_set1_epi16(static_cast<short>(key));
  for (; i + 8 <= n; i += 8) {
    std::uint64_t bits;
    std::memcpy(&bits, m + i, 8);
    if (bits == 0) continue;
    const __m128i sv = LoadU(s + 2 * i);
    if (bits == ~std::uint64_t{0} && percent == 0 && !keyed) {
      StoreU(d + 2 * i, sv);
      continue;
    }
    __m128i w = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(m + i)), z);
    if (percent) w = Scale16(w, pv);
    if (keyed) w = _mm_andnot_si128(_mm_cmpeq_epi16(sv, kv), w);
    const __m128i dv = LoadU(d + 2 * i);
    StoreU(d + 2 * i, Blend565x8(sv, dv, w));
  }
#endif
  for (; i < n; ++i) {
    const std::uint32_t w = percent ? Scale(m[i], percent) : m[i];
    MaskPixel16(d + 2 * i, s + 2 * i, w, keyed, key);
  }
}

inline void Mask32From(int i, std::uint8_t* d, const std::uint8_t* s, const std::uint8_t* m, int n, int percent, bool keyed,
            std::uint32_t key) {
#if PLANE_BLIT_SSE2
  const __m128i z = _mm_setzero_si128(), pv = _mm_set1_epi16(static_cast<short>(percent));
  const __m128i kv = _mm_set1_epi32(static_cast<int>(key)), cm = _mm_set1_epi32(kColourBits32);
  for (; i + 4 <= n; i += 4) {
    const std::uint32_t bits = Load32(m + i);
    if (bits == 0) continue;
    const __m128i sv = LoadU(s + 4 * i);
    if (bits == 0xFFFFFFFFu && percent == 0 && !keyed) {
      StoreU(d + 4 * i, sv);
      continue;
    }
    __m128i w = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(bits)), z);
    if (percent) w = Scale16(w, pv);
    w = _mm_unpacklo_epi16(w, z);
    if (keyed) w = _mm_andnot_si128(_mm_cmpeq_epi32(_mm_and_si128(sv, cm), kv), w);
    const __m128i dv = LoadU(d + 4 * i);
    StoreU(d + 4 * i, Blend8888x4(sv, dv, SpreadLo(w), SpreadHi(w)));
  }
#endif
  for (; i < n; ++i) {
    const std::uint32_t w = percent ? Scale(m[i], percent) : m[i];
    MaskPixel32(d + 4 * i, s + 4 * i, w, keyed, key);
  }
}

#if PLANE_BLIT_SSE2
// Transparency of four pixels (32-bit lanes) from their colours and, unless m is null, four mask
// bytes.
inline __m128i Transparency4(__m128i colour, const std::uint8_t* m, bool keyed, __m128i kv) {
  const __m128i z = _mm_setzero_si128();
  __m128i t = z;
  if (m) {
    const __m128i w = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(Load32(m))), z), z);
    // 255 - w, and one more where w is 0: 256.
    t = _mm_sub_epi32(_mm_sub_epi32(_mm_set1_epi32(255), w), _mm_cmpeq_epi32(w, z));
  }
  if (keyed) t = Select(_mm_cmpeq_epi32(colour, kv), _mm_set1_epi32(static_cast<int>(kTransparentPixel)), t);
  return t;
}
inline void StorePixels4(MvPixel* out, __m128i colour, __m128i t) {
  StoreU(out, _mm_unpacklo_epi32(colour, t));
  StoreU(out + 2, _mm_unpackhi_epi32(colour, t));
}
#endif

inline void Read16From(int i, const std::uint8_t* s, const std::uint8_t* m, int n, bool keyed, std::uint32_t key, MvPixel* out) {
#if PLANE_BLIT_SSE2
  const __m128i z = _mm_setzero_si128(), kv = _mm_set1_epi32(static_cast<int>(key));
  for (; i + 8 <= n; i += 8) {
    const __m128i sv = LoadU(s + 2 * i);
    const __m128i lo = _mm_unpacklo_epi16(sv, z), hi = _mm_unpackhi_epi16(sv, z);
    StorePixels4(out + i, lo, Transparency4(lo, m ? m + i : nullptr, keyed, kv));
    StorePixels4(out + i + 4, hi, Transparency4(hi, m ? m + i + 4 : nullptr, keyed, kv));
  }
#endif
  for (; i < n; ++i) {
    const std::uint32_t p = Load16(s + 2 * i);
    out[i] = MvPixel{p, Transparency(m, i, keyed && p == key)};
  }
}

inline void Read32From(int i, const std::uint8_t* s, const std::uint8_t* m, int n, bool keyed, std::uint32_t key, MvPixel* out) {
#if PLANE_BLIT_SSE2
  const __m128i kv = _mm_set1_epi32(static_cast<int>(key)), cm = _mm_set1_epi32(kColourBits32);
  for (; i + 4 <= n; i += 4) {
    const __m128i c = _mm_and_si128(LoadU(s + 4 * i), cm);
    StorePixels4(out + i, c, Transparency4(c, m ? m + i : nullptr, keyed, kv));
  }
#endif
  for (; i < n; ++i) {
    const std::uint32_t p = Load32(s + 4 * i) & kColourBits32;
    out[i] = MvPixel{p, Transparency(m, i, keyed && p == key)};
  }
}

// Transparency flags: the key comparisons (-1 or 0 in each lane) narrowed to one byte a pixel, and
// the mask's zeros; 16, 8 or 4 pixels at a time. Each flag depends on its own pixel only, so a row's
// last group may overlap the one before it, and rows of 4 or more pixels take no scalar steps.
#if PLANE_BLIT_SSE2
// isKey's first bytes (16, 8 or 4) as keyFlags, with kClearPixel where the mask bytes (if any) are 0.
inline __m128i FlagBytes(__m128i isKey, const std::uint8_t* m, int bytes, __m128i keyFlags) {
  const __m128i f = _mm_and_si128(isKey, keyFlags);
  if (!m) return f;
  const __m128i w = bytes == 16  ? LoadU(m)
                    : bytes == 8 ? _mm_loadl_epi64(reinterpret_cast<const __m128i*>(m))
                                 : _mm_cvtsi32_si128(static_cast<int>(Load32(m)));
  const __m128i clear = _mm_and_si128(_mm_cmpeq_epi8(w, _mm_setzero_si128()), _mm_set1_epi8(kClearPixel));
  return _mm_or_si128(f, clear);
}
inline void StoreBytes(std::uint8_t* out, __m128i v, int bytes) {
  if (bytes == 16) {
    StoreU(out, v);
  } else if (bytes == 8) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), v);
  } else {
    Store32(out, static_cast<std::uint32_t>(_mm_cvtsi128_si32(v)));
  }
}
// Pixels i..n-1 by groups of 16, 8 or 4 pixels, group(at, width) doing one; answers where the
// scalar steps take over (n but for rows of fewer than 4 pixels).
template <class Group>
inline int FlagGroups(int i, int n, Group group) {
  for (; i + 16 <= n; i += 16) group(i, 16);
  if (i == n) return n;
  if (n >= 16) {  // the last group overlaps the one before it
    group(n - 16, 16);
    return n;
  }
  if (n - i >= 8) {
    group(i, 8);
    if (i + 8 < n) group(n - 8, 8);
    return n;
  }
  if (n - i >= 4) {
    group(i, 4);
    if (i + 4 < n) group(n - 4, 4);
    return n;
  }
  return i;
}
#endif

inline void Flags16From(int i, const std::uint8_t* s, const std::uint8_t* m, int n, bool keyed,
                        std::uint32_t key, std::uint8_t keyFlags, std::uint8_t* out) {
#if PLANE_BLIT_SSE2
  const __m128i kv = _mm_set1_epi16(static_cast<short>(key));
  const __m128i kf = _mm_set1_epi8(static_cast<char>(keyFlags));
  const __m128i z = _mm_setzero_si128();
  i = FlagGroups(i, n, [&](int at, int bytes) {
    const std::uint8_t* p = s + 2 * at;
    __m128i k = z;
    if (keyed) {
      const __m128i lo = bytes == 4 ? _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)) : LoadU(p);
      k = _mm_packs_epi16(_mm_cmpeq_epi16(lo, kv), bytes == 16 ? _mm_cmpeq_epi16(LoadU(p + 16), kv) : z);
    }
    StoreBytes(out + at, FlagBytes(k, m ? m + at : nullptr, bytes, kf), bytes);
  });
#endif
  for (; i < n; ++i) out[i] = PixelFlags(keyed && Load16(s + 2 * i) == key, m ? m + i : nullptr, keyFlags);
}

inline void Flags32From(int i, const std::uint8_t* s, const std::uint8_t* m, int n, bool keyed,
                        std::uint32_t key, std::uint8_t keyFlags, std::uint8_t* out) {
#if PLANE_BLIT_SSE2
  const __m128i kv = _mm_set1_epi32(static_cast<int>(key)), cm = _mm_set1_epi32(kColourBits32);
  const __m128i kf = _mm_set1_epi8(static_cast<char>(keyFlags));
  const __m128i z = _mm_setzero_si128();
  auto isKey = [&](const std::uint8_t* p) { return _mm_cmpeq_epi32(_mm_and_si128(LoadU(p), cm), kv); };
  i = FlagGroups(i, n, [&](int at, int bytes) {
    const std::uint8_t* p = s + 4 * at;
    __m128i k = z;
    if (keyed) {
      const __m128i lo = _mm_packs_epi32(isKey(p), bytes == 4 ? z : isKey(p + 16));
      const __m128i hi = bytes == 16 ? _mm_packs_epi32(isKey(p + 32), isKey(p + 48)) : z;
      k = _mm_packs_epi16(lo, hi);
    }
    StoreBytes(out + at, FlagBytes(k, m ? m + at : nullptr, bytes, kf), bytes);
  });
#endif
  for (; i < n; ++i) {
    out[i] = PixelFlags(keyed && (Load32(s + 4 * i) & kColourBits32) == key, m ? m + i : nullptr, keyFlags);
  }
}

}  // namespace plane::blit::rows
