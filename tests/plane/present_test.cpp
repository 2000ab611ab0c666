// Presentation: the flipping pair and the window surface, seen through the headless desktop's
// kept frames.
#include "plane_fixture.h"
#include "vantor/headless.h"

namespace plane_test {
namespace {

class PresentTest : public PlaneTest {
 protected:
  // The frame's top byte is masked off. The value returned without a frame has bits above the low
  // 24, so it can never equal a colour that a test expects.
  std::uint32_t FramePixel(int x, int y) {
    const vt::headless::Frame* frame = vt::headless::LastFrame(window_);
    if (!frame) {
      ADD_FAILURE() << "no frame presented";
      return 0xDEADBEEF;
    }
    return frame->Pixel(x, y) & 0xFFFFFF;
  }
  // What the headless desktop keeps for a colour: XRGB8888 of the stored colour.
  std::uint32_t Shown(COLORREF c) const {
    // Going through the stored colour includes the rounding of 16 bits. The channels then change
    // places: a COLORREF has red in the low byte, the frame has it at the top, so 0x0000FF becomes
    // 0xFF0000.
    const COLORREF s = Stored(c);
    return static_cast<std::uint32_t>(GetRValue(s)) << 16 | GetGValue(s) << 8 | GetBValue(s);
  }
};

TEST_P(PresentTest, FlipSwapsTheBuffersAndPresents) {
  Surface primary = Make(1, 1);
  Surface back = Make(1, 1);
  // Both surfaces start at 1 x 1 and are rebuilt at the size given to Initialize.
  ASSERT_TRUE(primary->CreatePrimary(back.get()));
  EXPECT_EQ(back->GetWidth(), kScreenW);
  EXPECT_EQ(back->GetHeight(), kScreenH);
  EXPECT_EQ(primary->GetWidth(), kScreenW);

  back->DrawRect(nullptr, RGB(255, 0, 0), RGB(255, 0, 0));
  // Counted after the drawing, so the one new frame can only come from the flip.
  const std::size_t before = vt::headless::FrameCount();
  ASSERT_TRUE(primary->Flip());
  EXPECT_EQ(vt::headless::FrameCount(), before + 1);
  EXPECT_EQ(FramePixel(10, 10), Shown(RGB(255, 0, 0)));
  EXPECT_EQ(Pixel(primary.get(), 0, 0), Raw(RGB(255, 0, 0)));
  EXPECT_EQ(Pixel(back.get(), 0, 0), 0u) << "the back buffer holds the frame before last";

  back->DrawRect(nullptr, RGB(0, 0, 255), RGB(0, 0, 255));
  ASSERT_TRUE(primary->Flip());
  EXPECT_EQ(FramePixel(kScreenW - 1, kScreenH - 1), Shown(RGB(0, 0, 255)));
  // The red frame went to the primary with the first flip and returns to the back buffer with the
  // second. Drawing code therefore finds the picture from two frames ago, not the last one.
  EXPECT_EQ(Pixel(back.get(), 0, 0), Raw(RGB(255, 0, 0)));

  EXPECT_FALSE(back->Flip()) << "only the primary flips";
  Surface plain = Make(4, 4);
  EXPECT_FALSE(plain->Flip());
}

TEST_P(PresentTest, WindowSurfacePresentsTheWindowsPartOfTheDesktop) {
  // Moving the window off the origin makes desktop and client coordinates differ by (100, 50), so
  // a mix-up between them shows.
  ASSERT_TRUE(MoveWindow(window_, 100, 50, kScreenW, kScreenH, FALSE));
  Surface desktop = Make(1, 1);
  ASSERT_TRUE(desktop->CreatePrimary(nullptr));
  EXPECT_EQ(desktop->GetWidth(), GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(desktop->GetHeight(), GetSystemMetrics(SM_CYSCREEN));
  ASSERT_TRUE(desktop->AttachClipper(window_));

  Surface frame = Make(kScreenW, kScreenH, RGB(0, 255, 0));
  RECT corner{0, 0, 1, 1};
  // One white pixel marks the top left corner; a frame shifted by even one pixel would fail the
  // two checks below.
  frame->DrawRect(&corner, RGB(255, 255, 255), RGB(255, 255, 255));
  RECT at{100, 50, 100 + kScreenW, 50 + kScreenH};
  // The destination is in desktop coordinates, and with the clipper attached the blit itself
  // presents; no flip follows.
  ASSERT_TRUE(desktop->Blt(frame.get(), &at, nullptr));
  const vt::headless::Frame* shown = vt::headless::LastFrame(window_);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->width, kScreenW);
  EXPECT_EQ(shown->height, kScreenH);
  EXPECT_EQ(FramePixel(0, 0), Shown(RGB(255, 255, 255)));
  EXPECT_EQ(FramePixel(1, 1), Shown(RGB(0, 255, 0)));
  EXPECT_FALSE(desktop->Flip()) << "the window surface has no back buffer";

  // Half off the desktop's left edge: the frame keeps the client size, black beyond the desktop.
  ASSERT_TRUE(MoveWindow(window_, -10, 0, kScreenW, kScreenH, FALSE));
  // With the window at x = -10, client column 9 lies at desktop column -1 and must be black, while
  // column 10 is desktop column 0, where the white corner was drawn.
  RECT left{0, 0, kScreenW, kScreenH};
  ASSERT_TRUE(desktop->Blt(frame.get(), &left, nullptr));
  shown = vt::headless::LastFrame(window_);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->width, kScreenW);
  EXPECT_EQ(FramePixel(9, 5), 0u);
  EXPECT_EQ(FramePixel(10, 0), Shown(RGB(255, 255, 255)));
}

INSTANTIATE_TEST_SUITE_P(Formats, PresentTest, ::testing::Values(16, 32),
                         [](const auto& info) { return std::to_string(info.param) + "bpp"; });

}  // namespace
}  // namespace plane_test
