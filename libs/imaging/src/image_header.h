// Reading an image's format and size from the first bytes of its file.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vt::imaging {

enum class ImageFormat { Unknown, Png, Bmp, Gif, Jpeg, Tga };

struct ImageHeader {
  ImageFormat format = ImageFormat::Unknown;
  int width = 0;
  int height = 0;
};

// The format from the signature (TGA, which has none, only when tgaByName is set); the size from
// the header. data holds the first `size` bytes of a file of fileSize bytes. False for an unknown
// format, a header cut short or damaged, a size of 0 or over kMaxImageSide on either side, or a
// size the file is too small to hold: an uncompressed BMP or TGA must hold every pixel, and a
// compressed one the fewest bytes its coding could give that many pixels from (so that no decoder
// allocates for a picture that is not there).
bool ReadImageHeader(const std::uint8_t* data, std::size_t size, std::size_t fileSize, bool tgaByName,
                     ImageHeader& out);

// True when the name ends in ".tga" in any case.
bool NamesTga(const char* name);

}  // namespace vt::imaging
