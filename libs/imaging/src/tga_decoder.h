// TGA, decoded here rather than by SDL2_image, whose loader took a run-length file with missing
// pixel data for a whole picture and refused or misread several valid layouts (right-to-left rows,
// grey with alpha, colour maps with alpha).
#pragma once

#include <cstddef>
#include <cstdint>

#include "decoded_image.h"

namespace vt::imaging {

// A TGA header the decoder reads, as the header check and the decoder both need it.
struct TgaLayout {
  unsigned kind = 0;  // 1 colour-mapped, 2 true colour, 3 grey
  bool runs = false;  // run-length encoded
  unsigned depth = 0;
  unsigned bytesPerPixel = 0;
  bool alphaBit = false;  // the descriptor names at least one alpha bit
  bool rightToLeft = false;
  bool topDown = false;
  bool hasAlpha = false;  // as DecodeTga gives it
  bool hasMap = false;    // any kind may carry a colour map; only colour-mapped pictures use it
  unsigned mapFirst = 0;
  unsigned mapLength = 0;
  unsigned mapDepth = 0;
  int width = 0;
  int height = 0;
  std::size_t mapAt = 0;   // past the header and the picture's id
  std::size_t dataAt = 0;  // past the colour map too: where the pixel data starts
};

// The layout of the 18-byte header at d (size bytes, not null), without reading the colour map or
// checking that the file holds it. False for a header cut short, a kind or depth DecodeTga does not
// read, interleaved rows, a map entry depth other than 15, 16, 24 or 32, or a size of 0 or over
// kMaxImageSide on either side; out is then partly filled.
bool ReadTgaLayout(const std::uint8_t* d, std::size_t size, TgaLayout& out);

// Colour-mapped (8- or 16-bit indices into 15-, 16-, 24- or 32-bit entries), true-colour (15, 16,
// 24 or 32 bits) and grey (8 bits, or 16 with alpha) pictures, plain or run-length encoded, in any
// of the four row and column orders; hasAlpha for 32-bit colours, 16-bit ones with an alpha bit,
// or grey with alpha. False for anything else, an index outside the colour map, runs past the
// picture's end, or data that ends before the last pixel.
bool DecodeTga(const std::uint8_t* data, std::size_t size, DecodedImage& out);

}  // namespace vt::imaging
