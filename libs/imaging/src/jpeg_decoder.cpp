#include "jpeg_decoder.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace vt::imaging {
namespace {

struct ErrorTrap {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

[[noreturn]] void Fail(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorTrap*>(info->err)->jump, 1); }

// Warnings (corrupt data, a premature end) fail the decode too; trace messages are dropped.
void Message(j_common_ptr info, int level) {
  if (level < 0) Fail(info);
}

// Everything with a destructor lives in the caller, so that the jump back skips none.
bool Decode(const std::uint8_t* data, std::size_t size, int width, int height, std::uint32_t* out, JSAMPLE* row) {
  jpeg_decompress_struct info{};
  ErrorTrap trap{};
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
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  if (info.output_components != 3) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  while (info.output_scanline < info.output_height) {
    JSAMPROW rows[1] = {row};
    jpeg_read_scanlines(&info, rows, 1);
    std::uint32_t* line = out + static_cast<std::size_t>(info.output_scanline - 1) * static_cast<std::size_t>(width);
    for (int x = 0; x < width; ++x) {
      const JSAMPLE* p = row + 3 * x;
      line[x] = 0xFF000000u | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

bool DecodeJpeg(const std::uint8_t* data, std::size_t size, int width, int height, std::vector<std::uint32_t>& pixels) {
  if (!data || size == 0 || width < 1 || height < 1) return false;
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 3);
  pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  if (Decode(data, size, width, height, pixels.data(), row.data())) return true;
  pixels.clear();
  return false;
}

}  // namespace vt::imaging
