// Row kernels: the AVX2 form where the processor has it, else the SSE2 form (or scalar on
// machines without SSE2); both give the same bits. The dispatch is a tail call, so a short run
// pays for one call only.
#include "blit/rows.h"

#include "blit/rows_sse2.h"

namespace plane::blit::rows {
namespace {

bool DetectAvx2() {
#if PLANE_BLIT_X86
  // Fills in the processor data that __builtin_cpu_supports reads. This runs during static
  // initialization, so it doesn't count on the runtime having done it already.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

const bool kHasAvx2 = DetectAvx2();
// Initialized after kHasAvx2 because it stands below it. A plain bool without synchronization:
// switch it only while no other thread draws.
bool useAvx2 = kHasAvx2;

}  // namespace

bool Avx2Enabled() { return useAvx2; }
// The && keeps a request on an older processor from leading to instructions it lacks.
void EnableAvx2(bool on) { useAvx2 = on && kHasAvx2; }

void Key16(std::uint8_t* d, const std::uint8_t* s, int n, std::uint32_t key) {
  // The scalar step compares all 32 bits of key with a zero-extended pixel, while the vector lanes
  // keep only the low 16. Unnarrowed, 0x1F81F would match pixel 0xF81F in vector groups but never
  // in the row's tail.
  key &= 0xFFFF;
#if PLANE_BLIT_X86
  if (Avx2Enabled()) return avx2::Key16(d, s, n, key);
#endif
  Key16From(0, d, s, n, key);
}

void Key32(std::uint8_t* d, const std::uint8_t* s, int n, std::uint32_t key) {
  // Source pixels lose their top byte before the comparison, so a key that kept its own would
  // match nothing. Copied pixels still carry theirs.
  key &= kColourBits32;
#if PLANE_BLIT_X86
  if (Avx2Enabled()) return avx2::Key32(d, s, n, key);
#endif
  Key32From(0, d, s, n, key);
}

void Const16(std::uint8_t* d, const std::uint8_t* s, int n, int w, bool keyed, std::uint32_t key) {
  key &= 0xFFFF;
#if PLANE_BLIT_X86
  if (Avx2Enabled()) return avx2::Const16(d, s, n, w, keyed, key);
#endif
  // Weight 128 goes through a rounding average instead of multiplies: channels 31 over 0 give 16
  // either way.
  Const16From(0, d, s, n, w, keyed, key);
}

void Const32(std::uint8_t* d, const std::uint8_t* s, int n, int w, bool keyed, std::uint32_t key) {
  key &= kColourBits32;
#if PLANE_BLIT_X86
  if (Avx2Enabled()) return avx2::Const32(d, s, n, w, keyed, key);
#endif
  Const32From(0, d, s, n, w, keyed, key);
}

void Mask16(std::uint8_t* d, const std::uint8_t* s, const std::uint8_t* m, int n, int percent, bool keyed,
            std::uint32_t key) {
  key &= 0xFFFF;
#if PLANE_BLIT_X86
  if (Avx2Enabled()) return avx2::Mask16(d, s, m, n, percent, keyed, key);
#endif
  // A mask byte of 255 at 50 percent becomes (12750 + 50) / 100 = 128; a weight of 0 leaves the
  // destination as it was.
  Mask16From(0, d, s, m, n, percent, keyed, key);
}

void Mask32(std::uint8_t* d, const std::uint8_t* s, const std::uint8_t* m, int n, int percent, bool keyed,
            std::uint32_t key) {
  key &= kColourBits32;
#if PLANE_BLIT_X86
  if (Avx2Enabled()) return avx2::Mask32(d, s, m, n, percent, keyed, key);
#endif
  Mask32From(0, d, s, m, n, percent, keyed, key);
}

void MaskArea16(std::uint8_t* d, int dPitch, const std::uint8_t* s, int sPitch, const std::uint8_t* m, int mPitch,
                int n, int h, int percent, bool keyed, std::uint32_t key) {
  key &= 0xFFFF;
#if PLANE_BLIT_X86
  if (Avx2Enabled()) return avx2::MaskArea16(d, dPitch, s, sPitch, m, mPitch, n, h, percent, keyed, key);
#endif
  // Pitches count bytes, not pixels.
  for (int y = 0; y < h; ++y, d += dPitch, s += sPitch, m += mPitch) Mask16From(0, d, s, m, n, percent, keyed, key);
}

void MaskArea32(std::uint8_t* d, int dPitch, const std::uint8_t* s, int sPitch, const std::uint8_t* m, int mPitch,
                int n, int h, int percent, bool keyed, std::uint32_t key) {
  key &= kColourBits32;
#if PLANE_BLIT_X86
  if (Avx2Enabled()) return avx2::MaskArea32(d, dPitch, s, sPitch, m, mPitch, n, h, percent, keyed, key);
#endif
  for (int y = 0; y < h; ++y, d += dPitch, s += sPitch, m += mPitch) Mask32From(0, d, s, m, n, percent, keyed, key);
}

void Read16(const std::uint8_t* s, const std::uint8_t* m, int n, bool keyed, std::uint32_t key, MvPixel* out) {
  key &= 0xFFFF;
  // The key wins over the mask: a keyed pixel reads as kTransparentPixel whatever its mask byte.
  // Otherwise mask 255 gives 0 and mask 1 gives 254.
  Read16From(0, s, m, n, keyed, key, out);
}

void Read32(const std::uint8_t* s, const std::uint8_t* m, int n, bool keyed, std::uint32_t key, MvPixel* out) {
  key &= kColourBits32;
  Read32From(0, s, m, n, keyed, key, out);
}

void Flags16(const std::uint8_t* s, int pitch, const std::uint8_t* m, int maskPitch, int n, int h, bool keyed,
             std::uint32_t key, std::uint8_t keyFlags, std::uint8_t* out) {
  // Output rows are packed n bytes apart. A null mask must stay null, since adding maskPitch would
  // make it look like a real one.
  for (int y = 0; y < h; ++y, s += pitch, out += n, m = m ? m + maskPitch : nullptr) {
    Flags16From(0, s, m, n, keyed, key & 0xFFFF, keyFlags, out);
  }
}

void Flags32(const std::uint8_t* s, int pitch, const std::uint8_t* m, int maskPitch, int n, int h, bool keyed,
             std::uint32_t key, std::uint8_t keyFlags, std::uint8_t* out) {
  for (int y = 0; y < h; ++y, s += pitch, out += n, m = m ? m + maskPitch : nullptr) {
    Flags32From(0, s, m, n, keyed, key & kColourBits32, keyFlags, out);
  }
}

}  // namespace plane::blit::rows
