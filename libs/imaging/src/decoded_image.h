// A picture as the library's own decoders (GIF, TGA) give it.
#pragma once

#include <cstdint>
#include <vector>

namespace vt::imaging {

struct DecodedImage {
  int width = 0;
  int height = 0;
  bool hasAlpha = false;              // some pixel may be less than opaque; each decoder says when
  std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, rows top to bottom
};

}  // namespace vt::imaging
