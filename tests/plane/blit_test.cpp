// Where blits put pixels: clipping at every edge, scaling, keys, masks, constant alpha, batches,
// exact copies and pixel operations, in both pixel formats.
#include <vector>

#include "plane_fixture.h"
#include "vantor/base.h"
#include "vantor/effects.h"

namespace plane_test {
namespace {

// Draws small surfaces onto one another and reads single pixels back to check where each blit put
// them. Most placement tests draw a source whose colour depends on the coordinate, so a wrong
// pixel shows which source pixel was taken; ExpectPlaced then walks the whole destination, while
// the other tests probe a few telling pixels. Expected colours go through Raw before they are
// compared, so the same numbers hold in 16 and 32 bits.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kKey = RGB(255, 0, 255);

class BlitTest : public PlaneTest {};

// Every destination pixel: the source pixel the mapping names, or the untouched black.
void ExpectPlaced(BlitTest& t, ISURFACE* dest, const RECT& d, const RECT& s, int srcW, int srcH) {
  // Right and bottom edges are exclusive, so the differences are the sizes in pixels.
  const int dw = d.right - d.left, dh = d.bottom - d.top, sw = s.right - s.left, sh = s.bottom - s.top;
  for (int y = 0; y < dest->GetHeight(); ++y) {
    for (int x = 0; x < dest->GetWidth(); ++x) {
      COLORREF want = kBlack;
      // An empty destination rectangle never passes this test, which also keeps the divisions
      // below from dividing by zero.
      if (x >= d.left && x < d.right && y >= d.top && y < d.bottom) {
        // Samples at the pixel's centre: (2k + 1) / 2 destination pixels, scaled by sw / dw. Six
        // source pixels on three give 1, 3 and 5; at equal sizes the half is cut off and k
        // remains. s.left is added after the division because it may be negative, and the
        // truncation must act on the non-negative part only.
        const int sx = s.left + ((2 * (x - d.left) + 1) * sw) / (2 * dw);
        const int sy = s.top + ((2 * (y - d.top) + 1) * sh) / (2 * dh);
        // A mapping that lands outside the source surface draws nothing. With source columns -2 to
        // 4 on seven pixels, the first two map to -2 and -1 and stay black.
        if (sx >= 0 && sy >= 0 && sx < srcW && sy < srcH) want = PlaneTest::Pattern(sx, sy);
      }
      // A fatal failure leaves only this helper: the first wrong pixel of a case is reported and
      // the calling loop goes on with the next case.
      ASSERT_EQ(t.Pixel(dest, x, y), t.Raw(want)) << "at " << x << "," << y;
    }
  }
}

// BltFast takes only the left and top of dest, so its cases need dest and src of equal size for
// ExpectPlaced to map them one to one.
struct PlaceCase {
  const char* name;
  RECT dest;
  RECT src;
};

TEST_P(BlitTest, BltFastClipsAtEveryEdge) {
  const PlaceCase cases[] = {
      {"inside", {3, 2, 9, 8}, {0, 0, 6, 6}},        {"left-top", {-3, -2, 3, 4}, {0, 0, 6, 6}},
      {"right-bottom", {7, 9, 13, 15}, {0, 0, 6, 6}}, {"all outside", {20, 20, 26, 26}, {0, 0, 6, 6}},
      {"source beyond its surface", {1, 1, 9, 9}, {-2, -2, 6, 6}},
      {"source part", {0, 0, 3, 2}, {3, 4, 6, 6}},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    Surface src = MakePattern(6, 6);
    Surface dest = Make(10, 12);
    ASSERT_TRUE(dest->BltFast(src.get(), c.dest.left, c.dest.top, &c.src));
    ExpectPlaced(*this, dest.get(), c.dest, c.src, 6, 6);
  }
}

TEST_P(BlitTest, BltScalesAndClips) {
  const PlaceCase cases[] = {
      {"same size", {2, 2, 8, 8}, {0, 0, 6, 6}},        {"double", {0, 0, 12, 12}, {0, 0, 6, 6}},
      {"half", {1, 1, 4, 4}, {0, 0, 6, 6}},             {"double off the top left", {-5, -3, 7, 9}, {0, 0, 6, 6}},
      {"stretch off the right bottom", {6, 8, 18, 11}, {1, 1, 5, 4}},
      {"source beyond its surface", {0, 0, 10, 10}, {-1, 0, 4, 5}},
      {"source beyond, uneven", {0, 0, 7, 11}, {-2, -1, 4, 5}},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    Surface src = MakePattern(6, 6);
    Surface dest = Make(10, 12);
    ASSERT_TRUE(dest->Blt(src.get(), &c.dest, &c.src));
    ExpectPlaced(*this, dest.get(), c.dest, c.src, 6, 6);
  }
}

TEST_P(BlitTest, NullRectanglesMeanWholeSurfaces) {
  Surface src = MakePattern(6, 6);
  Surface dest = Make(6, 6);
  ASSERT_TRUE(dest->Blt(src.get(), nullptr, nullptr));
  ExpectPlaced(*this, dest.get(), RECT{0, 0, 6, 6}, RECT{0, 0, 6, 6}, 6, 6);
}

TEST_P(BlitTest, ColourKeyLeavesTheDestination) {
  Surface src = Make(4, 4, RGB(0, 255, 0));
  // Covers pixels 1 and 2 each way, so (3,3) is already outside the hole.
  RECT hole{1, 1, 3, 3};
  src->DrawRect(&hole, kKey, kKey);
  ASSERT_TRUE(src->SetColorKey(kKey));
  // Made once for both passes: the blue in the hole has to survive BltFast and then Blt.
  Surface dest = Make(4, 4, RGB(0, 0, 255));
  RECT all{0, 0, 4, 4};
  for (int scaled = 0; scaled < 2; ++scaled) {
    SCOPED_TRACE(scaled ? "Blt" : "BltFast");
    ASSERT_TRUE(scaled ? dest->Blt(src.get(), &all, &all) : dest->BltFast(src.get(), 0, 0, nullptr));
    EXPECT_EQ(Pixel(dest.get(), 0, 0), Raw(RGB(0, 255, 0)));
    EXPECT_EQ(Pixel(dest.get(), 1, 2), Raw(RGB(0, 0, 255)));
    EXPECT_EQ(Pixel(dest.get(), 3, 3), Raw(RGB(0, 255, 0)));
  }
}

TEST_P(BlitTest, ConstantAlphaBlends) {
  const struct {
    int percent;
    // 0 draws opaque, just like 100. White over black at 25 percent is 63.75, hence 64.
    COLORREF want;
  } cases[] = {{0, RGB(255, 255, 255)}, {100, RGB(255, 255, 255)}, {50, RGB(128, 128, 128)}, {25, RGB(64, 64, 64)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.percent);
    Surface src = Make(3, 3, RGB(255, 255, 255));
    ASSERT_TRUE(src->SetAlpha(c.percent));
    Surface dest = Make(3, 3, kBlack);
    ASSERT_TRUE(dest->BltFast(src.get(), 0, 0, nullptr));
    // Five-bit channels are about 8 apart, so 16-bit surfaces need the wider tolerance.
    EXPECT_TRUE(Near(c.want, Colour(dest.get(), 1, 1), Bits() == 16 ? 9 : 1));
  }
  Surface src = Make(1, 1);
  EXPECT_FALSE(src->SetAlpha(101));
  EXPECT_FALSE(src->SetAlpha(-1));
}

TEST_P(BlitTest, CopyRectIsExactWhateverTheKeyAndAlpha) {
  Surface src = MakePattern(6, 6);
  // The key is the pattern's own pixel (0,0): a keyed blit would leave white there, and the alpha
  // would mix white into the rest.
  ASSERT_TRUE(src->SetColorKeyFromPixel00());
  ASSERT_TRUE(src->SetAlpha(50));
  Surface dest = Make(10, 12, RGB(255, 255, 255));
  RECT all{0, 0, 6, 6};
  ASSERT_TRUE(dest->CopyRect(src.get(), 2, 3, &all));
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) ASSERT_EQ(Pixel(dest.get(), x + 2, y + 3), Pixel(src.get(), x, y));
  }
}

TEST_P(BlitTest, BlitOntoItselfReadsTheOldPixels) {
  Surface s = MakePattern(8, 8);
  RECT part{0, 0, 6, 6};
  ASSERT_TRUE(s->BltFast(s.get(), 2, 2, &part));
  // Copying in place from the top left would have overwritten (5,5) with (1,1) before it was read,
  // and (7,7) would show that instead.
  EXPECT_EQ(Pixel(s.get(), 7, 7), Raw(Pattern(5, 5)));
  EXPECT_EQ(Pixel(s.get(), 2, 2), Raw(Pattern(0, 0)));
}

TEST_P(BlitTest, BatchDrawsEachPairInOrder) {
  Surface src = MakePattern(6, 6);
  Surface dest = Make(10, 10);
  MvRegion to, from;
  to.AddTail(MvRect(0, 0, 2, 2));
  from.AddTail(MvRect(4, 4, 6, 6));
  // Two pixels spread over four: destination 8 is offset 3, and 7 * 2 / 8 gives source pixel 1.
  to.AddTail(MvRect(5, 5, 9, 9));  // scaled
  from.AddTail(MvRect(0, 0, 2, 2));
  to.AddTail(MvRect(1, 1, 2, 2));  // drawn last: wins over the first pair
  from.AddTail(MvRect(3, 0, 4, 1));
  ASSERT_TRUE(dest->BltBatch(src.get(), to, from));
  EXPECT_EQ(Pixel(dest.get(), 0, 0), Raw(Pattern(4, 4)));
  EXPECT_EQ(Pixel(dest.get(), 1, 1), Raw(Pattern(3, 0)));
  EXPECT_EQ(Pixel(dest.get(), 8, 8), Raw(Pattern(1, 1)));
  EXPECT_EQ(Pixel(dest.get(), 3, 3), Raw(kBlack));
  // Now four destinations stand against three sources, and the whole call is refused.
  to.AddTail(MvRect(0, 0, 1, 1));
  EXPECT_FALSE(dest->BltBatch(src.get(), to, from)) << "lists of different lengths";
}

TEST_P(BlitTest, TransformMovesPixelsOnlyInsideItsRegion) {
  Surface src = MakePattern(8, 8);
  Surface dest = Make(8, 8);
  MvShiftTransform shift(RECT{0, 0, 4, 8}, 1, 0);  // left half shows the picture moved right by one
  RECT all{0, 0, 8, 8};
  ASSERT_TRUE(dest->BltTransform(src.get(), &all, &all, &shift));
  EXPECT_EQ(Pixel(dest.get(), 2, 3), Raw(Pattern(1, 3)));
  // The shift would read column -1 here; it is held at column 0.
  EXPECT_EQ(Pixel(dest.get(), 0, 3), Raw(Pattern(0, 3))) << "kept inside the source rectangle";
  EXPECT_EQ(Pixel(dest.get(), 5, 3), Raw(Pattern(5, 3))) << "outside the region: a plain blit";
}

TEST_P(BlitTest, TransformHonoursTheKey) {
  Surface src = Make(4, 4, kKey);
  ASSERT_TRUE(src->SetColorKey(kKey));
  Surface dest = Make(4, 4, RGB(0, 0, 255));
  MvShiftTransform shift(RECT{0, 0, 4, 4}, 1, 1);
  RECT all{0, 0, 4, 4};
  ASSERT_TRUE(dest->BltTransform(src.get(), &all, &all, &shift));
  EXPECT_EQ(Pixel(dest.get(), 2, 2), Raw(RGB(0, 0, 255)));
}

TEST_P(BlitTest, EffectLightsPixelsOnlyInsideItsRegion) {
  Surface src = Make(8, 8, RGB(0, 0, 0));
  // Green at first, so black at (6,6) proves that the blit also drew outside the effect's region.
  Surface dest = Make(8, 8, RGB(0, 255, 0));
  MvTintEffect tint(RECT{0, 0, 4, 4}, RGB(255, 255, 255), 100);
  RECT all{0, 0, 8, 8};
  ASSERT_TRUE(dest->BltEffect(src.get(), &all, &all, &tint));
  EXPECT_EQ(Pixel(dest.get(), 1, 1), Raw(RGB(255, 255, 255)));
  EXPECT_EQ(Pixel(dest.get(), 6, 6), Raw(kBlack));
}

// Span tables speed keyed tiles up but must never show what the tile no longer holds.
TEST_P(BlitTest, OptimizedTilesDrawTheirCurrentPixels) {
  Surface tiles = Make(8, 4, kKey);
  RECT solid{1, 1, 3, 3};
  tiles->DrawRect(&solid, RGB(0, 255, 0), RGB(0, 255, 0));
  ASSERT_TRUE(tiles->SetColorKey(kKey));
  // Two columns and one row cut the 8 x 4 sheet into two 4 x 4 tiles.
  tiles->OptimizeAlphaBlitting(2, 1, kKey);
  Surface dest = Make(4, 4, RGB(0, 0, 255));
  RECT tile{0, 0, 4, 4};
  ASSERT_TRUE(dest->BltFast(tiles.get(), 0, 0, &tile));
  EXPECT_EQ(Pixel(dest.get(), 1, 1), Raw(RGB(0, 255, 0)));
  EXPECT_EQ(Pixel(dest.get(), 0, 0), Raw(RGB(0, 0, 255)));

  // Turns a keyed pixel solid and a solid one into the key, after the tables were built: tables
  // left stale would get both wrong.
  const MvColorPoint paint[] = {{255, 0, 0, 0, 0}, {255, 0, 255, 1, 1}};
  ASSERT_TRUE(tiles->SetPixels(paint, 2));
  ASSERT_TRUE(dest->BltFast(tiles.get(), 0, 0, &tile));
  EXPECT_EQ(Pixel(dest.get(), 0, 0), Raw(RGB(255, 0, 0)));
  // The green is what the first blit left in dest, which is not cleared in between.
  EXPECT_EQ(Pixel(dest.get(), 1, 1), Raw(RGB(0, 255, 0))) << "now keyed: the old pixel stays";
  RECT second{4, 0, 8, 4};
  ASSERT_TRUE(dest->BltFast(tiles.get(), 0, 0, &second));
  EXPECT_EQ(Pixel(dest.get(), 0, 0), Raw(RGB(255, 0, 0))) << "the second tile is all key";
}

TEST_P(BlitTest, BlitsRefuseLostAndForeignSurfaces) {
  Surface src = MakePattern(4, 4);
  Surface dest = Make(4, 4);
  EXPECT_FALSE(dest->BltFast(nullptr, 0, 0, nullptr));
  src->Discard();
  EXPECT_FALSE(dest->BltFast(src.get(), 0, 0, nullptr));
  EXPECT_FALSE(dest->Blt(src.get(), nullptr, nullptr));
  EXPECT_FALSE(dest->CopyRect(src.get(), 0, 0, nullptr));
  RECT inverted{4, 4, 0, 0};
  // A live source, so that only the inverted rectangle can be the reason for the refusal.
  Surface other = MakePattern(4, 4);
  EXPECT_FALSE(dest->Blt(other.get(), &inverted, nullptr));
}

// Runs each test once per format; the suffix must stay alphanumeric, as GoogleTest requires of
// test names.
INSTANTIATE_TEST_SUITE_P(Formats, BlitTest, ::testing::Values(16, 32),
                         [](const auto& info) { return std::to_string(info.param) + "bpp"; });

}  // namespace
}  // namespace plane_test
