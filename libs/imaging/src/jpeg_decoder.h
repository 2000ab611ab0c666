// JPEG through libjpeg directly rather than SDL2_image: its JPEG loader leaks a little memory on
// every damaged file (found by fuzz_image_load), and an image loader runs on whatever it is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "library_report.h"

namespace vt::imaging {

// The picture as opaque 0xFFRRGGBB pixels, when it is width x height (the size read from its
// header). Grey, YCbCr and RGB pictures come out as libjpeg converts them; CMYK and YCCK (ink)
// pictures are turned into RGB here, their ink taken as inverted when an Adobe marker says Adobe
// wrote them. False for any error or warning of the decoder: damaged or cut-short data is refused.
// What libjpeg says goes to the load's report.
bool DecodeJpeg(const std::uint8_t* data, std::size_t size, int width, int height,
                std::vector<std::uint32_t>& pixels, LibraryReport& report);

}  // namespace vt::imaging
