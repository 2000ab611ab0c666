// The built-in font's mask, compiled in from the file its generator writes.
#include "builtin_font.h"

namespace builtin_font {

namespace {
#include "builtin_font_mask.inc"
}  // namespace

static_assert(sizeof(kMask) == static_cast<unsigned>(kMaskRowBytes * kHeight), "one packed row per pixel row");
static_assert(kMaskRowBytes * 8 >= kWidth, "a row holds every cell");

const char kCharacters[] =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
static_assert(sizeof(kCharacters) == kCount + 1, "one cell per character");

bool Ink(int x, int y) {
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return false;
  return (kMask[y * kMaskRowBytes + x / 8] >> (7 - x % 8)) & 1;
}

}  // namespace builtin_font
