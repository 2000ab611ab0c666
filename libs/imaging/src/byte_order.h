// Unsigned 16- and 32-bit numbers read from a file's bytes, big- or little-endian; the caller has
// checked that the bytes are there.
#pragma once

#include <cstdint>

namespace vt::imaging {

inline std::uint32_t Be16(const std::uint8_t* p) { return (std::uint32_t{p[0]} << 8) | p[1]; }
inline std::uint32_t Le16(const std::uint8_t* p) { return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8); }
inline std::uint32_t Be32(const std::uint8_t* p) { return (Be16(p) << 16) | Be16(p + 2); }
inline std::uint32_t Le32(const std::uint8_t* p) { return Le16(p) | (Le16(p + 2) << 16); }

}  // namespace vt::imaging
