// The draw pass over the real backend: what a registered overlay puts into the back buffer.
#include <gtest/gtest.h>

#include "overlay_fixture.h"

namespace {

constexpr unsigned long kGreen = 0x00FF00;  // 0x00BBGGRR

TEST_F(PlaneOverlayTest, ARegisteredOverlayIsDrawnWhereItStands) {
  VANTOR::BackBuffer().Fill(0, 0);
  TestOverlay o;
  o.Init(10, 10, true);
  Paint(o, kGreen);
  o.SetScreenPos(5, 5);
  o.RegisterThis();
  VANTOR::DrawOverlays(false);
  EXPECT_EQ(BackPixel(5, 5), 0x00FF00u);
  EXPECT_EQ(BackPixel(14, 14), 0x00FF00u);
  EXPECT_EQ(BackPixel(4, 5), 0u);
  EXPECT_EQ(BackPixel(15, 14), 0u);
  EXPECT_EQ(o.RedrawCount(), 1);
}

}  // namespace
