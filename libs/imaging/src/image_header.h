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
// format, a header cut short or damaged, a size of 0 or over kMaxImageSide on either side, or an
// uncompressed BMP or TGA too short for the pixels it claims (so that no decoder allocates for
// pixels that are not there).
bool ReadImageHeader(const std::uint8_t* data, std::size_t size, std::size_t fileSize, bool tgaByName,
                     ImageHeader& out);

// True when the name ends in ".tga" in any case.
bool NamesTga(const char* name);

// The type name SDL2_image's typed loader knows the format by ("" for GIF and JPEG, which are not
// decoded through it).
const char* SdlTypeName(ImageFormat format);

}  // namespace vt::imaging
