// A few surface behaviours end to end, over the real 2D backend module at 16 and 32 bits per
// pixel (skipped, with the reason, when the module has not been built).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "surface_fixture.h"
#include "vantor/kernel_internal.h"
#include "vantor/surface_list.h"

using ::testing::HasSubstr;

namespace {

constexpr int kW = 64;
constexpr int kH = 48;
constexpr COLORREF kMagenta = 0xFF00FF;
// A COLORREF keeps red in its low byte, but magenta and green read the same in either byte order.
constexpr COLORREF kGreen = 0x00FF00;

// The parameter is the display's bits per pixel. Raw pixel values depend on it, so the tests
// compare them with pixels read from another surface or from an earlier moment, not with written
// constants.
class PlaneBackendTest : public PlaneDisplayTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    PlaneDisplayTest::SetUp();
    // The base SetUp has already run, and gtest still calls TearDown after a skip here, so the
    // display fixture is taken down as usual.
    if (!PlaneModuleBuilt()) GTEST_SKIP() << "the 2D backend module is not built";
    UsePlaneDisplay(kW, kH, GetParam());
  }
  static MvPixel PixelAt(const MvSurface& s, int x, int y) {
    // A failed read is reported but does not stop the test; the caller then goes on with a zeroed
    // pixel.
    MvPixel p{};
    EXPECT_TRUE(s.GetPixel(x, y, p));
    return p;
  }
};

TEST_P(PlaneBackendTest, CloneIsKeyedOnItsOwnPixel00) {
  MvSurface src;
  ASSERT_TRUE(src.Create(8, 8));
  src.Fill(kGreen, kGreen);
  ASSERT_TRUE(src.SetPixel(0, 0, kMagenta));
  ASSERT_TRUE(src.SetColorKey(kMagenta));
  // Set so that the last check means something: the copy takes over the colour key but starts with
  // alpha 0, not 50.
  ASSERT_TRUE(src.SetAlpha(50));

  MvSurface copy = src.Clone();
  ASSERT_TRUE(copy.Defined());
  EXPECT_NE(copy.Backend(), src.Backend());
  EXPECT_TRUE(copy.HasColorKey());
  EXPECT_EQ(copy.RawColorKey(), src.RawColorKey());
  EXPECT_EQ(PixelAt(copy, 0, 0).transparency, kTransparentPixel);
  EXPECT_EQ(PixelAt(copy, 5, 6).raw, PixelAt(src, 5, 6).raw);
  EXPECT_NE(PixelAt(copy, 5, 6).transparency, kTransparentPixel);
  EXPECT_EQ(copy.Record().alpha, 0);
}

TEST_P(PlaneBackendTest, HidingEveryHandleLosesThePixelsAndShowingRebuildsThem) {
  WatchedSurface a(engine.log);
  ASSERT_TRUE(a.Create(8, 8));
  a.Fill(kGreen, kGreen);
  // A copy is a second handle on the same pixels. Hiding a alone loses nothing, since b still
  // shows them; hiding b as well loses them for both.
  WatchedSurface b(a);
  a.Hide();
  EXPECT_FALSE(a.IsLost());
  b.Hide();
  EXPECT_TRUE(a.IsLost());
  a.Show();
  EXPECT_FALSE(a.IsLost());
  // The restore callback is heard by the handle that was shown, not by the other one sharing the
  // surface.
  EXPECT_EQ(a.restores, 1);
  EXPECT_EQ(b.restores, 0);
  EXPECT_EQ(a.Width(), 8);
  // A 1x1 surface filled with black supplies black's raw value at the current depth.
  MvSurface black;
  ASSERT_TRUE(black.Create(1, 1));
  black.Fill(0, 0);
  EXPECT_EQ(PixelAt(a, 3, 3).raw, PixelAt(black, 0, 0).raw) << "a drawn-by-hand surface comes back reset";
}

TEST_P(PlaneBackendTest, RecreateReloadsTheFileAndMaskAfterADisplaySwitch) {
  const std::uint32_t red = 0xFFFF0000;
  std::vector<std::uint32_t> image(16 * 8, red), mask(16 * 8, 0xFFFFFFFF);
  // White in the mask means opaque and black transparent, so this single pixel tells afterwards
  // whether the mask came back.
  mask[0] = 0xFF000000;  // (0, 0) fully transparent by brightness
  const std::string file = (traceDir / "ship.png").string();
  const std::string maskFile = (traceDir / "ship_mask.png").string();
  ASSERT_TRUE(SaveImageFile(file.c_str(), image.data(), 16, 8, 16));
  ASSERT_TRUE(SaveImageFile(maskFile.c_str(), mask.data(), 16, 8, 16));

  WatchedSurface s(engine.log);
  ASSERT_TRUE(s.Create(16, 8));
  ASSERT_TRUE(s.CopyDIBToSurface(file.c_str(), maskFile.c_str(), false));
  ASSERT_TRUE(s.SetAlpha(50));
  const MvPixel before = PixelAt(s, 4, 4);

  // The steps of a display switch, in order: all surfaces are discarded, the primary and its back
  // buffer are made anew, and then the lost surfaces are rebuilt.
  VANTOR::DiscardAllSurfaces();
  EXPECT_TRUE(s.IsLost());
  VANTOR::KernelState& k = VANTOR::Kernel();
  ASSERT_TRUE(k.primarySurface.CreatePrimary(&k.backBuffer));
  VANTOR::RecreateLostSurfaces();

  EXPECT_FALSE(s.IsLost());
  EXPECT_EQ(s.restores, 1);
  EXPECT_TRUE(s.HasAlphaMask());
  // (4, 4) lies in the opaque part and proves the file was loaded again, while (0, 0) below proves
  // the same of the mask.
  EXPECT_EQ(PixelAt(s, 4, 4).raw, before.raw);
  EXPECT_EQ(PixelAt(s, 0, 0).transparency, kTransparentPixel);
  EXPECT_THAT(Trace(), HasSubstr("-Recreated: " + file + "\n"));
}

// Loading pixels of another size into a created surface: the surface is the size of what it holds.
TEST_P(PlaneBackendTest, ALoadOfAnotherSizeIsTheSurfacesSize) {
  std::vector<std::uint32_t> image(20 * 10, 0xFFFF0000);
  const std::string file = (traceDir / "wide.png").string();
  ASSERT_TRUE(SaveImageFile(file.c_str(), image.data(), 20, 10, 20));
  const struct {
    const char* how;
    // Lambdas without captures convert to plain function pointers, which lets both ways of loading
    // sit in one table.
    bool (*load)(MvSurface& s, const std::string& file);
  } loads[] = {
      {"file", [](MvSurface& s, const std::string& f) { return s.CopyDIBToSurface(f.c_str(), false, false); }},
      {"image",
       [](MvSurface& s, const std::string& f) {
         return s.CopyRGBImageToSurface(MvRGBImage::FromFile(f.c_str()), false, false);
       }},
  };
  for (const auto& l : loads) {
    SCOPED_TRACE(l.how);
    MvSurface s;
    ASSERT_TRUE(s.Create(8, 8));
    ASSERT_TRUE(l.load(s, file));
    EXPECT_EQ(s.Width(), 20);
    EXPECT_EQ(s.Height(), 10);
    s.Fill(kGreen, kGreen);
    MvSurface green;
    ASSERT_TRUE(green.Create(1, 1));
    green.Fill(kGreen, kGreen);
    // (19, 9) is the last pixel of the 20x10 image and lies outside the 8x8 first created, so a
    // Fill still bound to the old size would miss it.
    EXPECT_EQ(PixelAt(s, 19, 9).raw, PixelAt(green, 0, 0).raw) << "Fill reaches every pixel";
    const MvSurface copy = s.Clone();
    EXPECT_EQ(copy.Width(), 20);
    EXPECT_EQ(copy.Height(), 10);
    EXPECT_EQ(PixelAt(copy, 19, 9).raw, PixelAt(green, 0, 0).raw);
  }
}

// Every way a surface is rebuilt gives it back the key, mask and alpha it had, whoever set them:
// after the owner repaints it, it draws exactly as before.
TEST_P(PlaneBackendTest, ARebuiltSurfaceDrawsAsBefore) {
  // Grey is used for neither the painted nor the loaded pixels, so a see-through pixel shows up as
  // the ground colour.
  constexpr COLORREF kGrey = 0x808080;
  std::vector<std::uint32_t> art(8 * 8, 0xFF2040C0), mask(8 * 8, 0xFFFFFFFF);
  for (int i = 0; i < 8; ++i) mask[static_cast<std::size_t>(i)] = 0xFF000000;  // the top row transparent
  const std::string file = (traceDir / "art.png").string();
  const std::string maskFile = (traceDir / "art_mask.png").string();
  ASSERT_TRUE(SaveImageFile(file.c_str(), art.data(), 8, 8, 8));
  ASSERT_TRUE(SaveImageFile(maskFile.c_str(), mask.data(), 8, 8, 8));

  // What the owner draws, and draws again from OnRestore; then how it is drawn.
  const auto paint = [](MvSurface& s) {
    s.Fill(kGreen, kGreen);
    // Pixel (0, 0) serves the key taken from pixel 00, but it also lies in the mask's transparent
    // top row. (5, 5) has the key colour below that row, so there the key alone decides.
    s.SetPixel(0, 0, kMagenta);
    s.SetPixel(5, 5, kMagenta);
  };
  // make sets key, mask and alpha and is not called again after a rebuild, so these have to come
  // back from the surface itself. drawnByHand marks the cases whose pixels the owner must paint
  // again.
  const struct {
    const char* what;
    void (*make)(MvSurface& s, const std::string& file, const std::string& mask);
    bool drawnByHand;
  } surfaces[] = {
      {"drawn, keyed by colour, alpha",
       [](MvSurface& s, const std::string&, const std::string&) { s.SetColorKey(kMagenta); s.SetAlpha(50); }, true},
      {"drawn, keyed on pixel 00, mask file",
       [](MvSurface& s, const std::string&, const std::string& m) {
         // Reads the key from the surface, so the painting has to come before make.
         s.SetColorKeyFromPixel00();
         s.LoadAlphaMask(m.c_str());
       },
       true},
      {"loaded, then keyed and alpha",
       [](MvSurface& s, const std::string& f, const std::string&) {
         s.CopyDIBToSurface(f.c_str(), false, false);
         // As a COLORREF this is blue C0, green 40, red 20: the same colour as the art's
         // 0xFF2040C0, which has red on the high side.
         s.SetColorKey(0xC04020);
         s.SetAlpha(30);
       },
       false},
  };
  const struct {
    const char* how;
    void (*rebuild)(MvSurface& s);
  } rebuilds[] = {
      {"display switch",
       [](MvSurface&) {
         VANTOR::DiscardAllSurfaces();
         VANTOR::KernelState& k = VANTOR::Kernel();
         k.primarySurface.CreatePrimary(&k.backBuffer);
         VANTOR::RecreateLostSurfaces();
       }},
      {"restore after loss",
       [](MvSurface&) {
         // Unlike the display switch, no new primary is created by hand between the loss and the
         // restore.
         VANTOR::DiscardAllSurfaces();
         VANTOR::RestoreLostSurfaces();
       }},
      {"hide and show", [](MvSurface& s) { s.Hide(); s.Show(); }},
      {"backend surfaces released",
       [](MvSurface&) {
         // Here the backend surfaces are released rather than discarded, and the primary has to be
         // created again before the others are rebuilt.
         VANTOR::ReleaseAllSurfaces();
         VANTOR::KernelState& k = VANTOR::Kernel();
         k.primarySurface.CreatePrimary(&k.backBuffer);
         VANTOR::RecreateLostSurfaces();
       }},
  };
  // The surface drawn over grey, every pixel.
  const auto look = [](const MvSurface& s) {
    // Reading the surface's own pixels would not show how key, mask and alpha act together;
    // drawing it on a fresh ground and reading that does.
    MvSurface ground;
    EXPECT_TRUE(ground.Create(8, 8));
    ground.Fill(kGrey, kGrey);
    EXPECT_TRUE(ground.BltFast(s, 0, 0, nullptr));
    std::vector<MvPixel> pixels(64);
    EXPECT_TRUE(ground.GetPixels(CRect(0, 0, 8, 8), pixels.data()));
    std::vector<std::uint32_t> raw;
    for (const MvPixel& p : pixels) raw.push_back(p.raw);
    return raw;
  };
  // Three surfaces by four rebuilds make 12 pairs at each depth, each starting from a new surface
  // so that no pair inherits state from the one before.
  for (const auto& made : surfaces) {
    for (const auto& r : rebuilds) {
      SCOPED_TRACE(std::string(made.what) + ", " + r.how);
      MvSurface s;
      ASSERT_TRUE(s.Create(8, 8));
      if (made.drawnByHand) paint(s);
      made.make(s, file, maskFile);
      const std::vector<std::uint32_t> before = look(s);
      const bool keyed = s.HasColorKey();
      const unsigned long key = s.RawColorKey();
      const bool masked = s.HasAlphaMask();

      r.rebuild(s);
      ASSERT_FALSE(s.IsLost());
      // A hand-drawn surface comes back reset, whereas a loaded one must get its pixels from the
      // file unaided. This time the painting runs with the key already in place and must leave it
      // unchanged, as the checks below confirm.
      if (made.drawnByHand) paint(s);
      EXPECT_EQ(s.HasColorKey(), keyed);
      EXPECT_EQ(s.RawColorKey(), key);
      EXPECT_EQ(s.HasAlphaMask(), masked);
      EXPECT_EQ(look(s), before);
    }
  }
}

// The suffix names the depth, as in "16bpp"; gtest accepts only letters, digits and underscores
// there.
INSTANTIATE_TEST_SUITE_P(Depths, PlaneBackendTest, ::testing::Values(16, 32),
                         [](const auto& info) { return std::to_string(info.param) + "bpp"; });

}  // namespace
