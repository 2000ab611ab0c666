// The redraw view: the frame presented shows tinted what the frame drew into the back buffer (the
// draw pass, and the restore pass after the flip before), and only there; the buffers themselves
// keep their pixels.
#include <gtest/gtest.h>

#include <cstdlib>

#include "sprite_fixture.h"
#include "vantor/headless.h"

namespace {

std::uint32_t Tinted(std::uint32_t p) { return ((p >> 1) & 0x7F7F7Fu) + 0x800080u; }

class RedrawViewTest : public PlaneSpriteTest {
 protected:
  void SetUp() override {
    PlaneSpriteTest::SetUp();
    VANTOR::Kernel().showRedraw = true;
    VANTOR::Kernel().bFlippingSwapsBuffers = true;
    background.Init(640, 480, true);
    background.Fill(0x402010, 0x402010);  // 0x00BBGGRR: shown as 0x102040
    background.SetZPos(480);
    background.RegisterThis();
  }
  void TearDown() override {
    VANTOR::Kernel().showRedraw = false;
    PlaneSpriteTest::TearDown();
  }
  static std::uint32_t Shown(int x, int y) { return vt::headless::LastFrame()->Pixel(x, y) & 0xFFFFFF; }

  static constexpr std::uint32_t kBackground = 0x102040;
  MvOverlay background;
};

TEST_F(RedrawViewTest, TheFrameShowsTintedWhatItDrewAndNothingElse) {
  TestSprite s;
  s.Init(16, 16);
  s.Fill(0x00FF00, 0x00FF00);
  s.SetScreenPos(100, 100);
  s.SetVel1000(4000, 0);  // 4 pixels a frame
  VANTOR::SpriteFlip();
  EXPECT_EQ(Shown(0, 0), Tinted(kBackground)) << "the background's first drawing covers the screen";
  VANTOR::SpriteFlip();
  VANTOR::SpriteFlip();  // the sprite's first move (it is drawn twice at its first place)
  for (int frame = 0; frame < 3; ++frame) {
    VANTOR::SpriteFlip();
    // Drawn at its position of the frame before; the rectangle it was restored over two frames
    // ago, 8 pixels further left, shows tinted background.
    const int x = s.ScreenX() - 4;
    EXPECT_EQ(Shown(x, 100), Tinted(0x00FF00)) << "frame " << frame;
    EXPECT_EQ(Shown(x + 15, 115), Tinted(0x00FF00));
    EXPECT_EQ(Shown(x - 8, 100), Tinted(kBackground)) << "restored";
    EXPECT_EQ(Shown(x - 9, 100), kBackground) << "left of both";
    EXPECT_EQ(Shown(x + 16, 100), kBackground) << "right of both";
    EXPECT_EQ(Shown(300, 300), kBackground) << "not drawn";
  }
  MvPixel p{};
  ASSERT_TRUE(VANTOR::BackBuffer().GetPixel(s.ScreenX() - 12, 100, p));
  EXPECT_EQ(p.raw & 0xFFFFFF, kBackground) << "the buffer itself is not tinted";
  VANTOR::ForceRedrawAll();
  VANTOR::SpriteFlip();
  EXPECT_EQ(Shown(639, 479), Tinted(kBackground));
  s.Hide();
  for (int frame = 0; frame < 4; ++frame) VANTOR::SpriteFlip();
  EXPECT_EQ(Shown(s.ScreenX(), 100), kBackground) << "nothing drawn, nothing tinted";
}

TEST(RedrawViewSwitchTest, TheViewIsAskedForThroughTheEnvironment) {
  ::setenv("VANTOR_SHOW_REDRAW", "1", 1);
  EXPECT_TRUE(VANTOR::KernelState().showRedraw);
  ::setenv("VANTOR_SHOW_REDRAW", "0", 1);
  EXPECT_FALSE(VANTOR::KernelState().showRedraw);
  ::unsetenv("VANTOR_SHOW_REDRAW");
  EXPECT_FALSE(VANTOR::KernelState().showRedraw);
}

}  // namespace
