// Surface state: colour conversion and keys, pixel reads and writes, loss and restore, device
// contexts and saving.
#include <vector>

#include "plane_fixture.h"
#include "vantor/base.h"
#include "vantor/headless.h"
#include "vantor/rgb_image.h"

namespace plane_test {
namespace {

class SurfaceTest : public PlaneTest {};

TEST_P(SurfaceTest, ColoursConvertOnceAtTheBoundary) {
  // The 16-bit values pack red, green and blue in 5, 6 and 5 bits by dropping low bits. For 0x12,
  // 0x34, 0x56 that gives 2, 13 and 10, and 2 << 11 | 13 << 5 | 10 = 0x11AA.
  const struct {
    COLORREF colour;
    std::uint32_t raw16;
    std::uint32_t raw32;
  } cases[] = {
      {RGB(255, 0, 255), 0xF81F, 0xFF00FF}, {RGB(255, 255, 255), 0xFFFF, 0xFFFFFF},
      {RGB(0, 255, 0), 0x07E0, 0x00FF00},   {RGB(0x12, 0x34, 0x56), 0x11AA, 0x123456},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raw32);
    Surface s = Make(2, 2, c.colour);
    const std::uint32_t want = Bits() == 16 ? c.raw16 : c.raw32;
    EXPECT_EQ(Pixel(s.get(), 1, 1), want);
    // The key is given as a colour but kept in the surface's own format, so it can be compared
    // directly with the raw pixels.
    ASSERT_TRUE(s->SetColorKey(c.colour));
    EXPECT_TRUE(s->HasColorKey());
    EXPECT_EQ(s->RawColorKey(), want);
  }
}

TEST_P(SurfaceTest, KeysComeFromPixel00AndCopyBetweenSurfaces) {
  Surface a = MakePattern(4, 4);
  ASSERT_TRUE(a->SetColorKeyFromPixel00());
  // The pattern's first pixel is RGB(0, 0, 0x80), which is not zero in either format, so a key
  // left at zero would not pass.
  EXPECT_EQ(a->RawColorKey(), Pixel(a.get(), 0, 0));
  Surface b = Make(2, 2);
  EXPECT_FALSE(b->HasColorKey());
  // Only the key is copied; the two surfaces differ in size.
  ASSERT_TRUE(b->CopyColorKey(a.get()));
  EXPECT_EQ(b->RawColorKey(), a->RawColorKey());
  ASSERT_TRUE(b->RemoveColorKey());
  EXPECT_FALSE(b->HasColorKey());
}

TEST_P(SurfaceTest, GetPixelsMarksKeyedPixelsTransparent) {
  Surface s = Make(3, 2, RGB(10, 20, 30));
  RECT corner{0, 0, 1, 1};
  s->DrawRect(&corner, RGB(255, 0, 255), RGB(255, 0, 255));
  // Pixels arrive row by row, so in this 3 x 2 surface index 4 is x = 1, y = 1.
  MvPixel px[6];
  RECT all{0, 0, 3, 2};
  ASSERT_TRUE(s->GetPixels(&all, px));
  for (const MvPixel& p : px) EXPECT_NE(p.transparency, kTransparentPixel) << "no key, no mask";
  ASSERT_TRUE(s->SetColorKey(RGB(255, 0, 255)));
  ASSERT_TRUE(s->GetPixels(&all, px));
  EXPECT_EQ(px[0].transparency, kTransparentPixel);
  // A transparent pixel still reports its raw value; the marking is separate from the colour.
  EXPECT_EQ(px[0].raw, s->RawColorKey());
  EXPECT_NE(px[1].transparency, kTransparentPixel);
  EXPECT_EQ(px[4].raw, Raw(RGB(10, 20, 30)));

  // Past the left edge, the right edge (4 > 3) and the bottom edge (3 > 2), and one of zero width.
  // A read is refused as a whole instead of being clipped, unlike SetPixels.
  const RECT outside[] = {{-1, 0, 1, 1}, {2, 1, 4, 2}, {0, 0, 3, 3}, {1, 1, 1, 2}};
  for (const RECT& r : outside) EXPECT_FALSE(s->GetPixels(&r, px)) << r.left << "," << r.top;
}

TEST_P(SurfaceTest, SetPixelsClipsSilently) {
  Surface s = Make(2, 2);
  // The second and third points lie outside the 2 x 2 surface and come before a good one, so
  // points outside must be skipped without ending the loop or failing the call.
  const MvColorPoint points[] = {{255, 0, 0, 1, 0}, {0, 255, 0, -1, 0}, {0, 0, 255, 2, 2}, {0, 0, 255, 0, 1}};
  ASSERT_TRUE(s->SetPixels(points, 4));
  EXPECT_EQ(Pixel(s.get(), 1, 0), Raw(RGB(255, 0, 0)));
  EXPECT_EQ(Pixel(s.get(), 0, 1), Raw(RGB(0, 0, 255)));
  EXPECT_EQ(Pixel(s.get(), 0, 0), Raw(RGB(0, 0, 0)));
}

TEST_P(SurfaceTest, DrawRectFillsAndFramesInTheSecondColour) {
  Surface s = Make(6, 6);
  // With right and bottom exclusive this covers 1 to 4 each way. The frame is one pixel wide, on 1
  // and 4; the fill takes 2 and 3, and 5 stays black.
  RECT r{1, 1, 5, 5};
  s->DrawRect(&r, RGB(255, 0, 0), RGB(0, 255, 0));
  EXPECT_EQ(Pixel(s.get(), 1, 1), Raw(RGB(0, 255, 0)));
  EXPECT_EQ(Pixel(s.get(), 4, 2), Raw(RGB(0, 255, 0)));
  EXPECT_EQ(Pixel(s.get(), 2, 2), Raw(RGB(255, 0, 0)));
  EXPECT_EQ(Pixel(s.get(), 5, 5), Raw(RGB(0, 0, 0)));
  // Redraws the border alone: (4,4) turns blue while (3,3) keeps the red from before.
  s->DrawFrame(&r, RGB(0, 0, 255));
  EXPECT_EQ(Pixel(s.get(), 4, 4), Raw(RGB(0, 0, 255)));
  EXPECT_EQ(Pixel(s.get(), 3, 3), Raw(RGB(255, 0, 0)));
  // The long side runs along x + y = 5. (1,1) adds up to 2 and is filled; (4,4) adds up to 8 and
  // keeps its blue.
  const POINT triangle[] = {{0, 0}, {5, 0}, {0, 5}};
  s->Polygon(triangle, 3, RGB(255, 255, 255), RGB(255, 255, 255));
  EXPECT_EQ(Pixel(s.get(), 1, 1), Raw(RGB(255, 255, 255)));
  EXPECT_EQ(Pixel(s.get(), 4, 4), Raw(RGB(0, 0, 255)));
}

TEST_P(SurfaceTest, CreateRefusesBadSizes) {
  ISURFACE* raw = nullptr;
  ASSERT_TRUE(engine_->CreateSurface(&raw));
  Surface s(raw);
  // Each side must be from 1 to 16384, and the rows break one side at a time. The refused calls
  // leave the surface without memory, which counts as lost.
  for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {-1, 5}, {16385, 1}, {1, 16385}}) EXPECT_FALSE(s->Create(w, h));
  EXPECT_TRUE(s->IsLost()) << "never created";
  ASSERT_TRUE(s->Create(3, 4));
  EXPECT_EQ(s->GetWidth(), 3);
  EXPECT_EQ(s->GetHeight(), 4);
  // Creating again on a live surface replaces it; no release is needed in between.
  ASSERT_TRUE(s->Create(5, 2)) << "rebuilt";
  EXPECT_EQ(s->GetWidth(), 5);
}

TEST_P(SurfaceTest, DiscardLosesAndRestoreGivesBlackMemory) {
  Surface s = Make(4, 4, RGB(255, 255, 255));
  ASSERT_TRUE(s->SetColorKey(RGB(255, 255, 255)));
  std::uint32_t total = 0, before = 0, after = 0;
  // Measured while the surface still holds its memory, as the base for the comparison after
  // Discard.
  ASSERT_TRUE(engine_->GetVideoMemory(&total, &before));
  s->Discard();
  EXPECT_TRUE(s->IsLost());
  ASSERT_TRUE(engine_->GetVideoMemory(&total, &after));
  EXPECT_GT(after, before) << "discarding frees video memory";
  MvPixel p;
  RECT one{0, 0, 1, 1};
  EXPECT_FALSE(s->GetPixels(&one, &p));
  // Restore brings back size and key but not pixels: the white is gone and reads as 0. Whoever
  // restores a surface has to draw or load its contents again.
  ASSERT_TRUE(s->Restore());
  EXPECT_FALSE(s->IsLost());
  EXPECT_EQ(s->GetWidth(), 4);
  EXPECT_EQ(Pixel(s.get(), 3, 3), 0u);
  EXPECT_TRUE(s->HasColorKey()) << "the key describes the surface, not its pixels";
}

TEST_P(SurfaceTest, ModeChangeLosesEverySurface) {
  Surface a = Make(4, 4);
  Surface b = Make(2, 2);
  EXPECT_FALSE(a->IsLost());
  vt::DisplayMode mode = vt::headless::Desktop();
  // The desktop changes mode behind the engine's back; a different width is enough to lose the
  // surfaces.
  mode.width += 16;
  ASSERT_TRUE(vt::headless::SetDesktopMode(mode));
  EXPECT_TRUE(a->IsLost());
  EXPECT_TRUE(b->IsLost());
  RECT one{0, 0, 1, 1};
  EXPECT_FALSE(a->BltFast(b.get(), 0, 0, &one)) << "nothing draws into a lost surface";
  ASSERT_TRUE(a->Restore());
  EXPECT_FALSE(a->IsLost());
  EXPECT_TRUE(b->IsLost()) << "each surface is restored on its own";

  ASSERT_TRUE(engine_->SetDisplayMode(kScreenW, kScreenH, Bits()));
  // a was restored just above, so this second loss can only come from SetDisplayMode.
  EXPECT_TRUE(a->IsLost()) << "the engine's own mode change";
  engine_->RestoreDisplayMode();
}

TEST_P(SurfaceTest, ResetContentsClearsPixelsKeyAndAlpha) {
  Surface s = Make(2, 2, RGB(255, 0, 0));
  s->SetColorKey(RGB(255, 0, 0));
  s->SetAlpha(40);
  s->ResetContents();
  EXPECT_FALSE(s->HasColorKey());
  EXPECT_FALSE(s->HasAlphaMask());
  EXPECT_EQ(Pixel(s.get(), 1, 1), 0u);
  Surface dest = Make(2, 2, RGB(0, 0, 255));
  // The copied pixels are black on a blue target. If the alpha of 40 had survived, blue would
  // shine through, so a plain 0 shows that the blit was opaque.
  ASSERT_TRUE(dest->BltFast(s.get(), 0, 0, nullptr));
  EXPECT_EQ(Pixel(dest.get(), 0, 0), 0u) << "no alpha left";
}

TEST_P(SurfaceTest, SurfacesOutliveTheirEngine) {
  Surface s = Make(2, 2, RGB(0, 255, 0));
  engine_->Release();
  // Cleared so that TearDown does not release the engine a second time.
  engine_ = nullptr;
  EXPECT_EQ(Pixel(s.get(), 0, 0), Raw(RGB(0, 255, 0)));
  // Existing pixels stay readable without the engine, but new memory has to come from it, so a
  // surface discarded now cannot be brought back.
  s->Discard();
  EXPECT_FALSE(s->Restore()) << "no engine, no memory";
}

TEST_P(SurfaceTest, DeviceContextDrawsIntoThePixels) {
  Surface s = Make(8, 8);
  HDC dc = nullptr;
  ASSERT_TRUE(s->GetDC(dc));
  HDC second = nullptr;
  EXPECT_FALSE(s->GetDC(second)) << "one context at a time";
  HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
  HGDIOBJ old = SelectObject(dc, brush);
  // Right and bottom are exclusive: the outline runs on 2 and 5, the brush fills 3 and 4, and 6 is
  // untouched. The default pen is black like the background, so (2,2) shows only that the fill
  // stops short of the outline.
  ASSERT_TRUE(Rectangle(dc, 2, 2, 6, 6));
  // The old brush goes back in first, since a brush should not be deleted while a context has it
  // selected.
  SelectObject(dc, old);
  DeleteObject(brush);
  ASSERT_TRUE(s->ReleaseDC(dc));
  EXPECT_FALSE(s->ReleaseDC(dc));
  EXPECT_EQ(Pixel(s.get(), 2, 2), Raw(RGB(0, 0, 0))) << "black pen outline";
  EXPECT_EQ(Pixel(s.get(), 3, 3), Raw(RGB(255, 0, 0)));
  EXPECT_EQ(Pixel(s.get(), 6, 6), Raw(RGB(0, 0, 0)));
  // After the release a new context can be had, so the refusal above was not permanent.
  ASSERT_TRUE(s->GetDC(dc));
  EXPECT_TRUE(s->ReleaseDC(dc));
}

TEST_P(SurfaceTest, OutputToFileRoundTrips) {
  Surface s = MakePattern(5, 3);
  // The upper-case ending checks that the file type is found from the name without regard to case.
  for (const char* name : {"out.png", "out.BMP"}) {
    SCOPED_TRACE(name);
    const std::string path = (vt::test::ScratchDir() / name).string();
    ASSERT_TRUE(s->OutputToFile(MvString(path.c_str())));
    MvRGBImagePointer image(path.c_str());
    ASSERT_FALSE(image.IsEmpty());
    ASSERT_EQ(image.Width(), 5);
    ASSERT_EQ(image.Height(), 3);
    const COLORREF c = Colour(s.get(), 4, 2);
    // Swaps a COLORREF's byte order for that of the image, with red on top. At 32 bits the pattern
    // at (4,2) gives 0x603080.
    const std::uint32_t want = static_cast<std::uint32_t>(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c);
    // Row 2 of 5 pixels, column 4: the last pixel, which is wrong if width or row order is mixed
    // up. The mask drops the alpha byte.
    EXPECT_EQ(image.Pixels()[2 * 5 + 4] & 0xFFFFFFu, want);
  }
  // The ending chooses the format, so an unknown one or an empty name is refused.
  EXPECT_FALSE(s->OutputToFile(MvString((vt::test::ScratchDir() / "out.txt").string().c_str())));
  EXPECT_FALSE(s->OutputToFile(MvString("")));
}

INSTANTIATE_TEST_SUITE_P(Formats, SurfaceTest, ::testing::Values(16, 32),
                         [](const auto& info) { return std::to_string(info.param) + "bpp"; });

}  // namespace
}  // namespace plane_test
