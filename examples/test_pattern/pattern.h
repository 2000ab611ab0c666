// The test pattern: eight colour bars over a grey ramp, with a square sliding across the ramp.
#pragma once

#include <cstdint>
#include <vector>

namespace test_pattern {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kBarsHeight = 320;  // the bars fill the top; the ramp and the square the rest
constexpr int kSquareSize = 64;

// XRGB8888 pixels, kWidth * kHeight, rows packed.
using Pixels = std::vector<std::uint32_t>;

// Draws the pattern as it stands after the given milliseconds.
void DrawPattern(Pixels& pixels, std::uint32_t milliseconds);

}  // namespace test_pattern
