#include "overlay_fixture.h"

#include "vantor/kernel_internal.h"

namespace {

// The kernel put back (overlay tables and world with it), on a 640 x 480 screen.
void FreshScreen() {
  VANTOR::ResetKernelState();
  VANTOR::KernelState& k = VANTOR::Kernel();
  k.screenWidth = 640;
  k.screenHeight = 480;
  k.zResolution = 480;
  VANTOR::SetPlayfield(CRect(0, 0, 640, 480));
}

}  // namespace

void OverlayTest::SetUp() {
  FreshScreen();
  SurfaceTest::SetUp();
}

void OverlayTest::TearDown() {
  SurfaceTest::TearDown();
  VANTOR::ResetKernelState();  // no overlay table or world setting outlives the case
}

void PlaneOverlayTest::SetUp() {
  FreshScreen();
  PlaneDisplayTest::SetUp();
  UsePlaneDisplay(640, 480, 32);
}

void PlaneOverlayTest::TearDown() {
  PlaneDisplayTest::TearDown();
  VANTOR::ResetKernelState();  // no overlay table or world setting outlives the case
}

std::uint32_t PlaneOverlayTest::BackPixel(int x, int y) {
  MvPixel p{};
  VANTOR::Kernel().backBuffer.GetPixel(x, y, p);
  return p.raw & 0xFFFFFF;
}
