// The built-in font's mask: the printable ASCII characters, space first, in cells of 6 x 10
// pixels side by side, each glyph 5 columns wide with an empty column after it.
#pragma once

namespace builtin_font {

inline constexpr int kCellWidth = 6;
inline constexpr int kHeight = 10;
inline constexpr int kCount = 95;
inline constexpr int kWidth = kCellWidth * kCount;

// The characters in the order of their cells.
extern const char kCharacters[];
// The pixel (x, y) of the mask is ink; false outside it.
bool Ink(int x, int y);

}  // namespace builtin_font
