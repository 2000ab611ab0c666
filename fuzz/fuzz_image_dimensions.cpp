// Reading an image's size from any bytes: false, or a size inside the limits; never a crash.
#include <cstdlib>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  int w = -1, h = -1;
  if (GetImageDimensionsFromMemory(data, size, &w, &h, fuzz::NameHint(size))) {
    if (w < 1 || h < 1 || w > kMaxImageSide || h > kMaxImageSide) std::abort();
  } else if (w != -1 || h != -1) {
    std::abort();  // a failed read leaves the outputs alone
  }
  return 0;
}
