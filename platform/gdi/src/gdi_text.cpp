// Text in the built-in bitmap font: 5 x 9 glyphs (7 rows above the baseline, 2 below) in 6 x 10
// cells, drawn one pixel per set bit in the text colour, over the background colour when the
// background mode is OPAQUE.
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "gdi_internal.h"

namespace vt::gdi {
namespace {

// Draws single-line text from a bitmap font that is built at compile time. BuildFont packs the
// pictures in kArt into one small bit mask per glyph row, GlyphFor picks a character's glyph, and
// DrawChar paints it through the clipped writers. TextOutA steps along the string one fixed-width
// cell at a time, skipping cells outside the clip. Colours and background mode live in the device
// context, so the setters must run before the TextOutA call they are meant to affect.
constexpr int kGlyphWidth = 5;
constexpr int kGlyphRows = 9;
constexpr int kFirstChar = 32;
constexpr int kLastChar = 126;
// Both ends are included: 126 - 32 + 1 = 95 glyphs.
constexpr int kCharCount = kLastChar - kFirstChar + 1;
// Changing this means laying the art out again, since BuildFont uses it to find a glyph's band and
// its place within the band.
constexpr int kPerBand = 8;  // glyphs drawn side by side in one band of the art below

// The glyphs as pictures, eight to a band: '#' is a set pixel.
constexpr const char* kArt[] = {
    //       !     "     #     $     %     &     '
    "..... ..#.. .#.#. .#.#. ..#.. ##... .##.. ..#..",
    "..... ..#.. .#.#. .#.#. .#### ##..# #..#. ..#..",
    "..... ..#.. ..... ##### #.#.. ...#. #.#.. .#...",
    "..... ..#.. ..... .#.#. .###. ..#.. .#... .....",
    "..... ..#.. ..... ##### ..#.# .#... #.#.# .....",
    "..... ..... ..... .#.#. ####. #..## #..#. .....",
    "..... ..#.. ..... .#.#. ..#.. ...## .##.# .....",
    "..... ..... ..... ..... ..... ..... ..... .....",
    "..... ..... ..... ..... ..... ..... ..... .....",
    // (     )     *     +     ,     -     .     /
    "...#. .#... ..... ..... ..... ..... ..... .....",
    "..#.. ..#.. ..#.. ..#.. ..... ..... ..... ....#",
    ".#... ...#. #.#.# ..#.. ..... ..... ..... ...#.",
    ".#... ...#. .###. ##### ..... ##### ..... ..#..",
    ".#... ...#. #.#.# ..#.. ..... ..... ..... .#...",
    "..#.. ..#.. ..#.. ..#.. .##.. ..... .##.. #....",
    "...#. .#... ..... ..... .##.. ..... .##.. .....",
    "..... ..... ..... ..... ..#.. ..... ..... .....",
    "..... ..... ..... ..... .#... ..... ..... .....",
    // 0     1     2     3     4     5     6     7
    ".###. ..#.. .###. ##### ...#. ##### ..##. #####",
    "#...# .##.. #...# ...#. ..##. #.... .#... ....#",
    "#..## ..#.. ....# ..#.. .#.#. ####. #.... ...#.",
    "#.#.# ..#.. ...#. ...#. #..#. ....# ####. ..#..",
    "##..# ..#.. ..#.. ....# ##### ....# #...# .#...",
    "#...# ..#.. .#... #...# ...#. #...# #...# .#...",
    ".###. .###. ##### .###. ...#. .###. .###. .#...",
    "..... ..... ..... ..... ..... ..... ..... .....",
    "..... ..... ..... ..... ..... ..... ..... .....",
    // 8     9     :     ;     <     =     >     ?
    ".###. .###. ..... ..... ...#. ..... .#... .###.",
    "#...# #...# .##.. .##.. ..#.. ..... ..#.. #...#",
    "#...# #...# .##.. .##.. .#... ##### ...#. ....#",
    ".###. .#### ..... ..... #.... ..... ....# ...#.",
    "#...# ....# .##.. .##.. .#... ##### ...#. ..#..",
    "#...# ...#. .##.. .##.. ..#.. ..... ..#.. .....",
    ".###. .##.. ..... ..#.. ...#. ..... .#... ..#..",
    "..... ..... ..... .#... ..... ..... ..... .....",
    "..... ..... ..... ..... ..... ..... ..... .....",
    // @     A     B     C     D     E     F     G
    ".###. .###. ####. .###. ###.. ##### ##### .###.",
    "#...# #...# #...# #...# #..#. #.... #.... #...#",
    "....# #...# #...# #.... #...# #.... #.... #....",
    ".##.# ##### ####. #.... #...# ####. ####. #.###",
    "#.#.# #...# #...# #.... #...# #.... #.... #...#",
    "#.#.# #...# #...# #...# #..#. #.... #.... #...#",
    ".###. #...# ####. .###. ###.. ##### #.... .####",
    "..... ..... ..... ..... ..... ..... ..... .....",
    "..... ..... ..... ..... ..... ..... ..... .....",
    // H     I     J     K     L     M     N     O
    "#...# .###. ..### #...# #.... #...# #...# .###.",
    "#...# ..#.. ...#. #..#. #.... ##.## #...# #...#",
    "#...# ..#.. ...#. #.#.. #.... #.#.# ##..# #...#",
    "##### ..#.. ...#. ##... #.... #.#.# #.#.# #...#",
    "#...# ..#.. ...#. #.#.. #.... #...# #..## #...#",
    "#...# ..#.. #..#. #..#. #.... #...# #...# #...#",
    "#...# .###. .##.. #...# ##### #...# #...# .###.",
    "..... ..... ..... ..... ..... ..... ..... .....",
    "..... ..... ..... ..... ..... ..... ..... .....",
    // P     Q     R     S     T     U     V     W
    "####. .###. ####. .#### ##### #...# #...# #...#",
    "#...# #...# #...# #.... ..#.. #...# #...# #...#",
    "#...# #...# #...# #.... ..#.. #...# #...# #...#",
    "####. #...# ####. .###. ..#.. #...# #...# #.#.#",
    "#.... #.#.# #.#.. ....# ..#.. #...# #...# #.#.#",
    "#.... #..#. #..#. ....# ..#.. #...# .#.#. #.#.#",
    "#.... .##.# #...# ####. ..#.. .###. ..#.. .#.#.",
    "..... ..... ..... ..... ..... ..... ..... .....",
    "..... ..... ..... ..... ..... ..... ..... .....",
    // X     Y     Z     [     \     ]     ^     _
    "#...# #...# ##### .###. ..... .###. ..#.. .....",
    "#...# #...# ....# .#... #.... ...#. .#.#. .....",
    ".#.#. .#.#. ...#. .#... .#... ...#. #...# .....",
    "..#.. ..#.. ..#.. .#... ..#.. ...#. ..... .....",
    ".#.#. ..#.. .#... .#... ...#. ...#. ..... .....",
    "#...# ..#.. #.... .#... ....# ...#. ..... .....",
    "#...# ..#.. ##### .###. ..... .###. ..... .....",
    "..... ..... ..... ..... ..... ..... ..... #####",
    "..... ..... ..... ..... ..... ..... ..... .....",
    // `     a     b     c     d     e     f     g
    ".#... ..... #.... ..... ....# ..... ..##. .....",
    "..#.. ..... #.... ..... ....# ..... .#..# .....",
    "...#. .###. #.##. .###. .##.# .###. .#... .####",
    "..... ....# ##..# #.... #..## #...# ###.. #...#",
    "..... .#### #...# #.... #...# ##### .#... #...#",
    "..... #...# #...# #...# #...# #.... .#... #...#",
    "..... .#### ####. .###. .#### .###. .#... .####",
    "..... ..... ..... ..... ..... ..... ..... ....#",
    "..... ..... ..... ..... ..... ..... ..... .###.",
    // h     i     j     k     l     m     n     o
    "#.... ..#.. ...#. #.... .##.. ..... ..... .....",
    "#.... ..... ..... #.... ..#.. ..... ..... .....",
    "#.##. .##.. ..##. #..#. ..#.. ##.#. #.##. .###.",
    "##..# ..#.. ...#. #.#.. ..#.. #.#.# ##..# #...#",
    "#...# ..#.. ...#. ##... ..#.. #.#.# #...# #...#",
    "#...# ..#.. ...#. #.#.. ..#.. #.#.# #...# #...#",
    "#...# .###. ...#. #..#. .###. #.#.# #...# .###.",
    "..... ..... #..#. ..... ..... ..... ..... .....",
    "..... ..... .##.. ..... ..... ..... ..... .....",
    // p     q     r     s     t     u     v     w
    "..... ..... ..... ..... .#... ..... ..... .....",
    "..... ..... ..... ..... .#... ..... ..... .....",
    "####. .#### #.##. .#### ###.. #...# #...# #...#",
    "#...# #...# ##..# #.... .#... #...# #...# #...#",
    "#...# #...# #.... .###. .#... #...# #...# #.#.#",
    "#...# #...# #.... ....# .#..# #..## .#.#. #.#.#",
    "####. .#### #.... ####. ..##. .##.# ..#.. .#.#.",
    "#.... ....# ..... ..... ..... ..... ..... .....",
    "#.... ....# ..... ..... ..... ..... ..... .....",
    // x     y     z     {     |     }     ~
    "..... ..... ..... ...#. ..#.. .#... .....",
    "..... ..... ..... ..#.. ..#.. ..#.. .....",
    "#...# #...# ##### ..#.. ..#.. ..#.. .#...",
    ".#.#. #...# ...#. .#... ..#.. ...#. #.#.#",
    "..#.. #...# ..#.. ..#.. ..#.. ..#.. ...#.",
    ".#.#. #...# .#... ..#.. ..#.. ..#.. .....",
    "#...# .#### ##### ...#. ..#.. .#... .....",
    "..... ....# ..... ..... ..... ..... .....",
    "..... .###. ..... ..... ..... ..... .....",};
// Rounds up so that a partly filled last band counts: (95 + 7) / 8 = 12 bands, the last holding
// seven glyphs.
constexpr int kBands = (kCharCount + kPerBand - 1) / kPerBand;
// Catches a missing or extra row, which would shift the glyphs after it. It does not check the
// length of each row.
static_assert(std::size(kArt) == kBands * kGlyphRows, "every band has all its rows");

using Glyph = std::array<std::uint8_t, kGlyphRows>;  // bit 4 is the leftmost column

// Turns the art into bit masks. 'A' is glyph 33, so it sits in band 33 / 8 = 4 at place 33 % 8 =
// 1. Its top row is kArt[36], where the five characters from offset 6 are ".###.", giving binary
// 01110, or 14.
constexpr std::array<Glyph, kCharCount> BuildFont() {
  std::array<Glyph, kCharCount> font{};
  for (int c = 0; c < kCharCount; ++c) {
    for (int row = 0; row < kGlyphRows; ++row) {
      const std::string_view line = kArt[(c / kPerBand) * kGlyphRows + row];
      // The extra 1 steps over the space between glyphs. If a row ends before the cell starts,
      // substr throws, which in this constexpr evaluation stops the build.
      const std::string_view cell = line.substr((c % kPerBand) * (kGlyphWidth + 1), kGlyphWidth);
      std::uint8_t bits = 0;
      // Each step pushes the earlier columns up one bit, so after five columns the first is in bit
      // 4, where DrawChar looks for it.
      for (char pixel : cell) bits = static_cast<std::uint8_t>(bits << 1 | (pixel == '#'));
      font[c][row] = bits;
    }
  }
  return font;
}

// Being constexpr, the table is ready before any code runs and needs no initialisation order.
constexpr std::array<Glyph, kCharCount> kFont = BuildFont();

// Characters outside 32..126 are shown as '?'. That includes control characters, so a newline in
// the text draws a '?' and does not start a new line.
const Glyph& GlyphFor(char ch) {
  // Plain char may be signed; without the cast, bytes from 128 up could turn negative. They would
  // still be replaced, but the code would no longer be the byte's value.
  const auto code = static_cast<unsigned char>(ch);
  const int index = code >= kFirstChar && code <= kLastChar ? code - kFirstChar : '?' - kFirstChar;
  return kFont[index];
}

void DrawChar(DeviceContext& dc, int x, int y, char ch, std::uint32_t ink, std::uint32_t paper,
              bool opaque) {
  // The paper goes down first, or it would cover the ink. It fills the whole cell, including the
  // blank column and row beyond the 5 x 9 glyph, so neighbouring opaque characters leave no gaps.
  if (opaque) FillBox(dc, x, y, x + kCharWidth, y + static_cast<long long>(kCharHeight), paper);
  const Glyph& glyph = GlyphFor(ch);
  for (int row = 0; row < kGlyphRows; ++row) {
    for (int col = 0; col < kGlyphWidth; ++col) {
      // Column 0 tests bit 4 and column 4 tests bit 0. PutPixel clips each pixel, so a glyph that
      // straddles the clip edge is drawn in part.
      if (glyph[row] >> (kGlyphWidth - 1 - col) & 1) PutPixel(dc, x + col, y + row, ink);
    }
  }
}

}  // namespace
}  // namespace vt::gdi

using vt::gdi::DeviceContext;
using vt::gdi::FindDC;

// Returns the previous colour so that a caller can restore it later.
COLORREF SetTextColor(HDC hdc, COLORREF colour) {
  DeviceContext* dc = FindDC(hdc);
  if (dc == nullptr) return CLR_INVALID;
  // Clearing the top byte means a colour stored here can never equal CLR_INVALID, which the getter
  // and this function return for an unknown context.
  return std::exchange(dc->textColour, colour & 0x00FFFFFF);
}

// Works like SetTextColor. TextOutA paints this colour only while the background mode is OPAQUE.
COLORREF SetBkColor(HDC hdc, COLORREF colour) {
  DeviceContext* dc = FindDC(hdc);
  if (dc == nullptr) return CLR_INVALID;
  return std::exchange(dc->bkColour, colour & 0x00FFFFFF);
}

// Returns the previous mode, or 0 for an unknown context or mode, in which case the current mode
// is kept.
int SetBkMode(HDC hdc, int mode) {
  DeviceContext* dc = FindDC(hdc);
  if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  return std::exchange(dc->bkMode, mode);
}

// The result is the masked colour: after setting 0x12345678 this returns 0x00345678.
COLORREF GetTextColor(HDC hdc) {
  DeviceContext* dc = FindDC(hdc);
  return dc != nullptr ? dc->textColour : CLR_INVALID;
}

COLORREF GetBkColor(HDC hdc) {
  DeviceContext* dc = FindDC(hdc);
  return dc != nullptr ? dc->bkColour : CLR_INVALID;
}

int GetBkMode(HDC hdc) {
  DeviceContext* dc = FindDC(hdc);
  return dc != nullptr ? dc->bkMode : 0;
}

// (x, y) is the top left corner of the first cell, not the baseline. The length alone ends the
// text, so no terminator is needed and a zero byte within it draws as '?'. Null text is accepted
// when the length is 0. Text that falls wholly outside the clip still returns TRUE.
BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int length) {
  DeviceContext* dc = FindDC(hdc);
  if (dc == nullptr || length < 0 || (text == nullptr && length > 0)) return FALSE;
  // Leaves early when the whole line of cells lies below or above the clip. With the clip top at
  // 0, y = -10 is skipped, while y = -9 still has one row of the cell inside.
  if (y >= dc->clip.bottom || y + static_cast<long long>(vt::gdi::kCharHeight) <= dc->clip.top) {
    return TRUE;
  }
  // Both colours are converted once here, as they are the same for every character of the call.
  const std::uint32_t ink = vt::gdi::ToPixel(dc->textColour, dc->format);
  const std::uint32_t paper = vt::gdi::ToPixel(dc->bkColour, dc->format);
  for (int i = 0; i < length; ++i) {
    // Computed in long long because a long string can pass the int range: 400,000,000 characters
    // of 6 pixels reach 2,400,000,000.
    const long long left = x + static_cast<long long>(i) * vt::gdi::kCharWidth;
    // Cells only move right, so once one starts past the clip no later one can show. A cell left
    // of the clip is merely skipped, because later ones may reach it. With x = 0 and the clip
    // starting at 20, cells 0 to 2 are skipped and the cell at 18 is the first drawn.
    if (left >= dc->clip.right) break;
    if (left + vt::gdi::kCharWidth <= dc->clip.left) continue;
    // The two tests above leave a position less than one cell left of the clip or inside it, so
    // the conversion to int keeps its value.
    vt::gdi::DrawChar(*dc, static_cast<int>(left), y, text[i], ink, paper, dc->bkMode == OPAQUE);
  }
  return TRUE;
}

// Measures with the same cell width as TextOutA, so the width is also the distance to where
// following text should start. The context is only checked for existence, as there is one font. On
// failure *size is left untouched.
BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int length, SIZE* size) {
  if (FindDC(hdc) == nullptr || size == nullptr || length < 0 || (text == nullptr && length > 0)) {
    return FALSE;
  }
  const long long width = static_cast<long long>(length) * vt::gdi::kCharWidth;
  // At 6 pixels each, 357,913,941 characters still fit, and one more fails.
  if (width > INT32_MAX) return FALSE;
  size->cx = static_cast<LONG>(width);
  // The height does not depend on the text, so an empty string measures 0 wide and one cell high.
  size->cy = vt::gdi::kCharHeight;
  return TRUE;
}
