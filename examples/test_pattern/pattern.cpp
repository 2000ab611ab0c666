#include "pattern.h"

#include <algorithm>

namespace test_pattern {
namespace {

// White, yellow, cyan, green, magenta, red, blue, black: every channel on and off across bars.
constexpr std::uint32_t kBars[8] = {0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00,
                                    0xFF00FF, 0xFF0000, 0x0000FF, 0x000000};
constexpr std::uint32_t kSquare = 0xFF8000;
constexpr int kSquarePeriodMs = 4000;  // there and back

std::uint32_t Grey(int x) {
  auto v = static_cast<std::uint32_t>(x * 255 / (kWidth - 1));
  return v << 16 | v << 8 | v;
}

}  // namespace

void DrawPattern(Pixels& pixels, std::uint32_t milliseconds) {
  pixels.resize(static_cast<size_t>(kWidth) * kHeight);
  // One row of each band, copied down the band.
  std::uint32_t bars[kWidth];
  std::uint32_t ramp[kWidth];
  for (int x = 0; x < kWidth; ++x) {
    bars[x] = kBars[x / (kWidth / 8)];
    ramp[x] = Grey(x);
  }
  for (int y = 0; y < kHeight; ++y) {
    std::copy_n(y < kBarsHeight ? bars : ramp, kWidth, pixels.data() + static_cast<size_t>(y) * kWidth);
  }
  // A triangle wave, so the square bounces between the edges.
  const int travel = kWidth - kSquareSize;
  int phase = static_cast<int>(milliseconds % kSquarePeriodMs);
  int half = kSquarePeriodMs / 2;
  int left = (phase < half ? phase : kSquarePeriodMs - phase) * travel / half;
  const int top = kBarsHeight + (kHeight - kBarsHeight - kSquareSize) / 2;
  for (int y = top; y < top + kSquareSize; ++y) {
    std::uint32_t* row = pixels.data() + static_cast<size_t>(y) * kWidth;
    std::fill(row + left, row + left + kSquareSize, kSquare);
  }
}

}  // namespace test_pattern
