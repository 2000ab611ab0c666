// PNG through libpng directly rather than SDL2_image: with libpng 1.6, SDL2_image 2.6's loader
// spins for ever on a file that ends before its image data, and prints libpng's warnings to the
// terminal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "library_report.h"

namespace vt::imaging {

// The picture as 0xAARRGGBB pixels, when it is width x height (the size read from its header);
// hasAlpha when it has an alpha channel or a transparent colour. False when libpng fails or the
// data ends before the IEND chunk. Ancillary chunks other than tRNS are skipped unread.
bool DecodePng(const std::uint8_t* data, std::size_t size, int width, int height,
               std::vector<std::uint32_t>& pixels, bool& hasAlpha, LibraryReport& report);

}  // namespace vt::imaging
