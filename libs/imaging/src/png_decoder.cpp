// The PNG decoder: libpng reading from memory through a reader that fails at the end of the data.
#include "png_decoder.h"

#include <png.h>

#include <cstring>
#include <new>

#include "vantor/rgb_image.h"

namespace vt::imaging {
namespace {

struct Source {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at;
};

void Read(png_structp png, png_bytep out, std::size_t n) {
  auto* source = static_cast<Source*>(png_get_io_ptr(png));
  if (n > source->size - source->at) png_error(png, "the file ends early");
  std::memcpy(out, source->data + source->at, n);
  source->at += n;
}

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
  static_cast<LibraryReport*>(png_get_error_ptr(png))->Note("libpng", message, true);
  png_longjmp(png, 1);
}

void OnWarning(png_structp png, png_const_charp message) {
  static_cast<LibraryReport*>(png_get_error_ptr(png))->Note("libpng", message, false);
}

// Everything with a destructor lives in the caller, so that the jump back skips none.
bool Decode(png_structp png, png_infop info, Source& source, int width, int height,
            std::vector<std::uint32_t>& pixels, std::vector<png_bytep>& rows, bool& hasAlpha) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &source, Read);
  png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
  // Only the chunks that shape the pixels are read; the rest are skipped (their checksums still
  // checked, a bad one a warning).
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_read_info(png, info);
  if (png_get_image_width(png, info) != static_cast<png_uint_32>(width) ||
      png_get_image_height(png, info) != static_cast<png_uint_32>(height)) {
    return false;
  }
  const png_byte type = png_get_color_type(png, info);
  hasAlpha = (type & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  // Every kind becomes 8-bit blue, green, red, alpha: 0xAARRGGBB in a little-endian word.
  png_set_expand(png);
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const std::size_t w = static_cast<std::size_t>(width);
  if (png_get_rowbytes(png, info) != 4 * w) return false;
  pixels.assign(w * static_cast<std::size_t>(height), 0);
  rows.resize(static_cast<std::size_t>(height));
  for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = reinterpret_cast<png_bytep>(pixels.data() + y * w);
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

bool DecodePng(const std::uint8_t* data, std::size_t size, int width, int height,
               std::vector<std::uint32_t>& pixels, bool& hasAlpha, LibraryReport& report) {
  if (!data || size == 0 || width < 1 || height < 1) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &report, OnError, OnWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  Source source{data, size, 0};
  std::vector<png_bytep> rows;
  bool ok = false;
  try {
    ok = info && Decode(png, info, source, width, height, pixels, rows, hasAlpha);
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  if (!ok) pixels.clear();
  return ok;
}

}  // namespace vt::imaging
