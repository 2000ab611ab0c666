// The first frame of a GIF, decoded here rather than by SDL2_image: its GIF decoder frees memory
// it never allocated on some damaged files (found by fuzz_image_load), and GIF is small enough to
// read ourselves.
#pragma once

#include <cstddef>
#include <cstdint>

#include "decoded_image.h"

namespace vt::imaging {

// The first frame at its own size; hasAlpha when it names a transparent colour, whose pixels are 0.
// False for anything but a whole, sound first frame of at most kMaxImageSide on each side, in a
// file that goes on to its trailer.
bool DecodeGifFirstFrame(const std::uint8_t* data, std::size_t size, DecodedImage& out);

}  // namespace vt::imaging
