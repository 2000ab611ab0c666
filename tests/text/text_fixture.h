// The text tests' fixture: a started kernel over the real 2D backend at 640 x 480 x 32, the back
// buffer black, the font pictures of make_pictures.py, and what a test reads back: the runs of
// drawn columns in a row of the back buffer.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "overlay_fixture.h"
#include "vantor/kernel_state.h"

class TextTest : public PlaneOverlayTest {
 protected:
  void SetUp() override {
    PlaneOverlayTest::SetUp();
    VANTOR::Kernel().bInitialized = true;
    ClearBack();
  }

  static std::string Picture(const char* name) { return std::string(VT_TEXT_PICTURES) + "/" + name; }
  static void ClearBack() { VANTOR::BackBuffer().Fill(0, 0); }
  // The runs [first, end) of columns in row y of the back buffer that are not black.
  static std::vector<std::pair<int, int>> InkRuns(int y) {
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < 640; ++x) {
      if (BackPixel(x, y) == 0) continue;
      if (!runs.empty() && runs.back().second == x) {
        ++runs.back().second;
      } else {
        runs.emplace_back(x, x + 1);
      }
    }
    return runs;
  }
  // Every pixel of the back buffer's rectangle, row by row.
  static std::vector<std::uint32_t> BackPixels(const RECT& r) {
    std::vector<std::uint32_t> out;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) out.push_back(BackPixel(x, y));
    }
    return out;
  }
};

using Runs = std::vector<std::pair<int, int>>;

inline bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
