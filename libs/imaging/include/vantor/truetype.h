// TrueType glyphs rendered into one row: the picture a one-colour font takes as its alpha mask.
#pragma once

#include <string>
#include <vector>

#include "vantor/rgb_image.h"

// The characters of a TrueType font at one pixel size, side by side in the order given.
struct TrueTypeStrip {
  // White pixels, each glyph's coverage in the alpha channel; as tall as the font's line.
  MvRGBImage image;
  int height = 0;
  // Per character given: the columns [left, right) of its glyph, its advance wide. A character the
  // font lacks has left == right.
  std::vector<int> left;
  std::vector<int> right;
};

// Renders characters (each byte one Latin-1 character) from the TrueType file at a line height of
// about pixelSize pixels, through SDL2_ttf's blended rendering. False, with a warning through
// vt::Warn and out untouched, when the file is missing or not a font, pixelSize is outside 1..512,
// characters is empty or the row would be wider than kMaxImageSide.
bool RenderTrueTypeStrip(const char* file, int pixelSize, const std::string& characters, TrueTypeStrip& out);
