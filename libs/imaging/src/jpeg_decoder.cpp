// The JPEG decoder: libjpeg from memory, row by row into the picture.
#include "jpeg_decoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <new>

#include <jpeglib.h>

namespace vt::imaging {
namespace {

struct ErrorTrap {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  LibraryReport* report;
};

// Every message that reaches here ends the decode: errors, and warnings, which are taken as errors.
void Note(j_common_ptr info) {
  char text[JMSG_LENGTH_MAX] = {};
  info->err->format_message(info, text);
  reinterpret_cast<ErrorTrap*>(info->err)->report->Note("libjpeg", text, true);
}

[[noreturn]] void Fail(j_common_ptr info) {
  Note(info);
  std::longjmp(reinterpret_cast<ErrorTrap*>(info->err)->jump, 1);
}

// Warnings (corrupt data, a premature end) fail the decode too; trace messages are dropped.
void Message(j_common_ptr info, int level) {
  if (level < 0) Fail(info);
}

// An ink sample to light: 255 - ink, which Adobe's programs store as it is.
std::uint32_t Light(JSAMPLE sample, bool inverted) { return inverted ? sample : 255u - sample; }

// Makes room for row `y`: the picture grows with the rows decoded, doubling, so that a file whose
// data stops early costs what it held, not what it claimed (an arithmetic-coded file's claim has
// no bound). False when there is no memory for it.
bool RoomForRow(std::vector<std::uint32_t>& pixels, std::size_t y, std::size_t width, std::size_t height) {
  if (pixels.size() > y * width) return true;
  const std::size_t rows = std::min(height, std::max<std::size_t>({y + 1, 2 * (pixels.size() / width), 64}));
  try {
    pixels.reserve(rows * width);
    pixels.resize(rows * width);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// Everything with a destructor lives in the caller, so that the jump back skips none.
bool Decode(const std::uint8_t* data, std::size_t size, int width, int height, std::vector<std::uint32_t>& pixels,
            JSAMPLE* row, LibraryReport& report) {
  jpeg_decompress_struct info{};
  ErrorTrap trap{};
  trap.report = &report;
  info.err = jpeg_std_error(&trap.manager);
  trap.manager.error_exit = Fail;
  trap.manager.emit_message = Message;
  if (setjmp(trap.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  if (static_cast<int>(info.image_width) != width || static_cast<int>(info.image_height) != height) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  // libjpeg turns YCCK into CMYK, but no ink into RGB.
  const bool ink = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  const bool inverted = ink && info.saw_Adobe_marker;
  info.out_color_space = ink ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(&info);
  if (info.output_components != (ink ? 4 : 3)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  const std::size_t w = static_cast<std::size_t>(width);
  while (info.output_scanline < info.output_height) {
    JSAMPROW rows[1] = {row};
    jpeg_read_scanlines(&info, rows, 1);
    const std::size_t y = info.output_scanline - 1;
    if (!RoomForRow(pixels, y, w, static_cast<std::size_t>(height))) {
      jpeg_destroy_decompress(&info);
      return false;
    }
    std::uint32_t* line = pixels.data() + y * w;
    for (std::size_t x = 0; x < w; ++x) {
      if (ink) {
        const JSAMPLE* p = row + 4 * x;
        const std::uint32_t k = Light(p[3], inverted);
        const auto channel = [&](JSAMPLE s) { return (Light(s, inverted) * k + 127) / 255; };
        line[x] = 0xFF000000u | (channel(p[0]) << 16) | (channel(p[1]) << 8) | channel(p[2]);
      } else {
        const JSAMPLE* p = row + 3 * x;
        line[x] = 0xFF000000u | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
      }
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

bool DecodeJpeg(const std::uint8_t* data, std::size_t size, int width, int height, std::vector<std::uint32_t>& pixels,
                LibraryReport& report) {
  if (!data || size == 0 || width < 1 || height < 1) return false;
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 4);
  pixels.clear();
  if (Decode(data, size, width, height, pixels, row.data(), report)) return true;
  pixels.clear();
  pixels.shrink_to_fit();
  return false;
}

}  // namespace vt::imaging
