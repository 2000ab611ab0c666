// What the image fuzzers share.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vantor/rgb_image.h"

namespace fuzz {

// TGA is known by its name only: odd-sized inputs are offered as "input.tga" as well, so that the
// fuzzer reaches that decoder too.
inline const char* NameHint(std::size_t size) { return size % 2 ? "input.tga" : nullptr; }

}  // namespace fuzz
