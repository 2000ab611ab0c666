// Both backends side by side on the headless desktop: each module loaded by file name, an engine
// initialised for a window of its own at 16 or 32 bits with a flipping pair, so that a test draws
// one scene through both and compares the frames they present.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "test_support.h"
#include "vantor/backend.h"
#include "vantor/headless.h"
#include "vantor/win32.h"

namespace depth_test {

struct SurfaceDeleter {
  void operator()(ISURFACE* s) const {
    if (s) s->Release();
  }
};
using Surface = std::unique_ptr<ISURFACE, SurfaceDeleter>;

// One backend: its module, engine, window and flipping pair.
struct Backend {
  explicit Backend(const char* name) : module(name) {}

  const char* module;
  HMODULE handle = nullptr;
  IENGINE* engine = nullptr;
  HWND window = nullptr;
  Surface primary;
  Surface back;

  Surface Make(int w, int h);
  // A surface of w x h holding the test pattern: every pixel a colour exact in both formats.
  Surface Pattern(int w, int h, int seed = 0);
};

// The largest difference of any channel between two frames; -1 when their sizes differ.
int LargestDifference(const vt::headless::Frame& a, const vt::headless::Frame& b);

class DepthTest : public vt::test::HeadlessTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Loads both modules and starts both engines at width x height and bits.
  void StartBoth(int width, int height, int bits);
  // Runs draw on both backends into their back buffers, flips both and answers the largest
  // difference of their frames (-1 when one presented nothing).
  int Compare(const std::function<void(Backend&)>& draw);

  Backend plane{"RELEASE_PlaneSurface.dll"};
  Backend depth{"RELEASE_DepthSurface.dll"};
  int width = 0;
  int height = 0;
};

std::string EngineDir();

}  // namespace depth_test
