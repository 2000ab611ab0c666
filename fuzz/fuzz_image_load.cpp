// Decoding any bytes as an image: an empty image or a sound one, never a crash or a leak. Every
// size the header check lets through is decoded, large claims too: what a file cannot hold is
// refused before anything is allocated, so the memory limit (-rss_limit_mb) catches a decoder
// that pays for a claim.
#include <cstdlib>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const MvRGBImage image = MvRGBImage::FromMemory(data, size, fuzz::NameHint(size));
  if (image.IsEmpty()) return 0;
  // A loaded image has the size its header gave, inside the limits, and every pixel readable.
  int w = 0, h = 0;
  if (!GetImageDimensionsFromMemory(data, size, &w, &h, fuzz::NameHint(size)) || w != image.Width() ||
      h != image.Height() || w < 1 || h < 1 || w > kMaxImageSide || h > kMaxImageSide) {
    std::abort();
  }
  std::uint32_t sum = 0;
  const std::uint32_t* p = image.Pixels();
  for (long long i = 0, n = static_cast<long long>(w) * h; i < n; ++i) sum += p[i];
  if (!image.HasAlpha()) {
    for (long long i = 0, n = static_cast<long long>(w) * h; i < n; ++i) {
      if ((p[i] >> 24) != 0xFF) std::abort();  // an image without alpha is opaque
    }
  }
  return static_cast<int>(sum & 0);
}
