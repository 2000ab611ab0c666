// JPEG through libjpeg directly rather than SDL2_image: its JPEG loader leaks a little memory on
// every damaged file (found by fuzz_image_load), and an image loader runs on whatever it is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vt::imaging {

// The picture as opaque 0xFFRRGGBB pixels, when it is width x height (the size read from its
// header). False for any error or warning of the decoder: damaged or cut-short data is refused,
// and so are CMYK pictures, which libjpeg does not turn into RGB.
bool DecodeJpeg(const std::uint8_t* data, std::size_t size, int width, int height, std::vector<std::uint32_t>& pixels);

}  // namespace vt::imaging
