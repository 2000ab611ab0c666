// What the image fuzzers share.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vantor/rgb_image.h"

namespace fuzz {

// TGA is known by its name only: odd-sized inputs are offered as "input.tga" as well, so that the
// fuzzer reaches that decoder too.
inline const char* NameHint(std::size_t size) { return size % 2 ? "input.tga" : nullptr; }

// Inputs claiming more than this many pixels are skipped before decoding. The library accepts up
// to kMaxImageSide squared (a gigabyte of pixels), which would only trip the fuzzer's memory
// limit; refusing larger sizes is checked by the tests.
inline constexpr long long kMaxFuzzPixels = 2048LL * 2048;

inline bool TooLargeToFuzz(const std::uint8_t* data, std::size_t size) {
  int w = 0, h = 0;
  return GetImageDimensionsFromMemory(data, size, &w, &h, NameHint(size)) &&
         static_cast<long long>(w) * h > kMaxFuzzPixels;
}

}  // namespace fuzz
