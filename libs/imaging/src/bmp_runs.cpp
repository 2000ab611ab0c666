// Walking a run-length BMP's codes without decoding them.
#include "bmp_runs.h"

#include <algorithm>

#include "byte_order.h"

namespace vt::imaging {

bool BmpRunsComplete(const std::uint8_t* data, std::size_t size) {
  if (!data || size < 34) return false;
  const std::uint32_t infoSize = Le32(data + 14);
  const std::uint32_t compression = Le32(data + 30);
  if (infoSize < 40 || (compression != 1 && compression != 2)) return true;
  const bool fourBits = compression == 2;
  // Pairs of bytes: a count and a colour (a run), or 0 and an escape: 0 ends the row, 1 the bitmap,
  // 2 moves by the next two bytes, more gives that many pixels literally, padded to two bytes.
  std::size_t at = std::max<std::size_t>(Le32(data + 10), 14 + std::size_t{infoSize});
  while (at + 2 <= size) {
    const std::uint8_t count = data[at], code = data[at + 1];
    at += 2;
    if (count != 0 || code == 0) continue;
    if (code == 1) return true;
    const std::size_t literal = fourBits ? (code + 1u) / 2 : code;
    at += code == 2 ? 2 : (literal + 1) / 2 * 2;
  }
  return false;
}

}  // namespace vt::imaging
