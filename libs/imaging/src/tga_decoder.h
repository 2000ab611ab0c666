// TGA, decoded here rather than by SDL2_image, whose loader took a run-length file with missing
// pixel data for a whole picture and refused or misread several valid layouts (right-to-left rows,
// grey with alpha, colour maps with alpha).
#pragma once

#include <cstddef>
#include <cstdint>

#include "decoded_image.h"

namespace vt::imaging {

// Colour-mapped (8- or 16-bit indices into 15-, 16-, 24- or 32-bit entries), true-colour (15, 16,
// 24 or 32 bits) and grey (8 bits, or 16 with alpha) pictures, plain or run-length encoded, in any
// of the four row and column orders; hasAlpha for 32-bit colours, 16-bit ones with an alpha bit,
// or grey with alpha. False for anything else, an index outside the colour map, runs past the
// picture's end, or data that ends before the last pixel.
bool DecodeTga(const std::uint8_t* data, std::size_t size, DecodedImage& out);

}  // namespace vt::imaging
