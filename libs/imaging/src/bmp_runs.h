// Run-length BMPs (RLE8, RLE4) are decoded through SDL2_image, which allocates the whole picture
// before it reads a code. Their codes are walked here first, so that a file cut short is refused
// before that allocation.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vt::imaging {

// False for a run-length BMP whose codes end before their end-of-bitmap code; true for any other
// BMP (its header check has already bounded it by the file's size).
bool BmpRunsComplete(const std::uint8_t* data, std::size_t size);

}  // namespace vt::imaging
