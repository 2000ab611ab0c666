// The hit tests over the real backend, where pixels decide: a point, the cursor, and one overlay
// against another with the overlap counted per quarter of the tested overlay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "overlay_fixture.h"
#include "vantor/cwnd.h"
#include "vantor/headless.h"
#include "vantor/rgb_image.h"
#include "vantor/tiled_overlay.h"

namespace {

constexpr unsigned long kKey = 0xFF00FF;  // 0x00BBGGRR
constexpr unsigned long kRed = 0x0000FF;

class HitTest : public PlaneOverlayTest {
 protected:
  // A w x h overlay at (x, y), red all over, with neither colour key nor alpha mask.
  static void Opaque(MvOverlay& o, int x, int y, int w = 10, int h = 10) {
    o.Init(static_cast<unsigned>(w), static_cast<unsigned>(h), true);
    Paint(o, kRed);
    o.SetScreenPos(x, y);
  }
  // As Opaque, but keyed: every pixel has the key colour except the opaque ones listed.
  static void Keyed(MvOverlay& o, int x, int y, const std::vector<POINT>& opaque, int w = 10, int h = 10) {
    Opaque(o, x, y, w, h);
    Paint(o, kKey);
    ASSERT_TRUE(o.SetColorKey(kKey));
    for (const POINT& p : opaque) o.SetPixel(p.x, p.y, kRed);
  }
  // As Opaque, with an alpha mask (and no key) that hides the pixels listed.
  void Masked(MvOverlay& o, int x, int y, const std::vector<POINT>& hidden, int w = 10, int h = 10) {
    Opaque(o, x, y, w, h);
    std::vector<std::uint32_t> mask(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0xFFFFFFFFu);
    for (const POINT& p : hidden) mask[static_cast<std::size_t>(p.y * w + p.x)] = 0xFF000000u;  // black
    const std::string file = (vt::test::ScratchDir() / ("mask" + std::to_string(masks++) + ".png")).string();
    ASSERT_TRUE(SaveImageFile(file.c_str(), mask.data(), w, h, w));
    ASSERT_TRUE(o.LoadAlphaMask(file.c_str()));
    ASSERT_TRUE(o.HasAlphaMask());
    ASSERT_FALSE(o.HasColorKey());
  }
  int masks = 0;
};

// --- The point test

TEST_F(HitTest, AnOverlayWithoutKeyOrMaskHitsAllOverItsRectangleOnly) {
  TestOverlay o;
  Opaque(o, 10, 20);
  o.ClipRegion().AddTail(MvRect(10, 20, 12, 22));
  o.ClipToPlayfield(true);
  VANTOR::SetPlayfield(CRect(0, 0, 12, 22));
  struct Case {
    int x, y;
    bool hit;
  };
  for (const Case c : {Case{10, 20, true}, Case{19, 29, true},
                       Case{15, 25, true} /* outside clip region and playfield */,
                       Case{20, 25, false} /* right edge */, Case{15, 30, false} /* bottom edge */,
                       Case{9, 25, false}, Case{15, 19, false}}) {
    EXPECT_EQ(o.Intersects(CPoint(c.x, c.y)), c.hit) << c.x << "," << c.y;
  }
  o.Hide();
  EXPECT_FALSE(o.Intersects(CPoint(15, 25)));
}

TEST_F(HitTest, KeyedAndMaskedPixelsDoNotHitThePointTest) {
  TestOverlay keyed, masked;
  Keyed(keyed, 100, 100, {{2, 3}, {9, 9}});
  Masked(masked, 200, 100, {{2, 3}, {9, 9}});
  EXPECT_TRUE(keyed.Intersects(CPoint(102, 103)));
  EXPECT_TRUE(keyed.Intersects(CPoint(109, 109)));
  EXPECT_FALSE(keyed.Intersects(CPoint(103, 103)));
  EXPECT_FALSE(masked.Intersects(CPoint(202, 103)));
  EXPECT_FALSE(masked.Intersects(CPoint(209, 109)));
  EXPECT_TRUE(masked.Intersects(CPoint(203, 103)));
}

// With a key or a mask the clip region and, when the overlay clips to it, the playfield limit the
// point test.
TEST_F(HitTest, AKeyedOverlayHitsOnlyInsideItsClipRegionAndPlayfield) {
  TestOverlay o;
  Keyed(o, 100, 100, {{2, 2}, {8, 8}});
  VANTOR::SetPlayfield(CRect(0, 0, 105, 105));
  EXPECT_TRUE(o.Intersects(CPoint(108, 108))) << "the playfield matters only when clipping to it";
  o.ClipToPlayfield(true);
  EXPECT_TRUE(o.Intersects(CPoint(102, 102)));
  EXPECT_FALSE(o.Intersects(CPoint(108, 108)));
  o.ClipToPlayfield(false);
  o.ClipRegion().AddTail(MvRect(105, 105, 110, 110));
  EXPECT_FALSE(o.Intersects(CPoint(102, 102)));
  EXPECT_TRUE(o.Intersects(CPoint(108, 108)));
}

// The tests look at the tile shown, not at the sheet's corner.
TEST_F(HitTest, ATiledOverlayIsHitOnTheTileItShows) {
  MvTiledOverlay t;
  t.Allocate(2, 10, 1, 10);
  Paint(t, kKey);
  ASSERT_TRUE(t.SetColorKey(kKey));
  t.SetPixel(17, 4, kRed);  // pixel (7, 4) of tile 1
  t.SetScreenPos(50, 50);
  EXPECT_FALSE(t.Intersects(CPoint(57, 54)));
  ASSERT_TRUE(t.SetCurrentImage(1));
  EXPECT_TRUE(t.Intersects(CPoint(57, 54)));
  EXPECT_FALSE(t.Intersects(CPoint(60, 54))) << "the tile is 10 wide";

  MvOverlay other;
  Opaque(other, 50, 50);
  MvOverlay::ISECT_INFO info;
  EXPECT_TRUE(t.Intersects(&other, &info));
  EXPECT_EQ(Of(info), (Counts{0, 1, 0, 0}));
}

// A grid may name more frames than the sheet has tiles; such a tile lies beyond the sheet and shows
// nothing, so it is hit nowhere, whatever an earlier test read.
TEST_F(HitTest, PixelsThatCannotBeReadNeverHit) {
  MvOverlay sheet;
  Opaque(sheet, 0, 0, 20, 10);
  ASSERT_TRUE(sheet.SetColorKey(kKey));  // keyed, but every pixel opaque
  MvTiledOverlay t;
  t.Init(sheet, 2, 1, 3);
  t.SetScreenPos(100, 100);
  TestOverlay a, b;
  Opaque(a, 100, 100);
  Opaque(b, 100, 100);
  ASSERT_TRUE(t.SetCurrentImage(2));
  ASSERT_TRUE(a.Intersects(&b, nullptr));  // the tests before leave opaque pixels read
  MvOverlay::ISECT_INFO info;
  EXPECT_FALSE(t.Intersects(&a, &info));
  EXPECT_FALSE(a.Intersects(&t, &info));
  EXPECT_EQ(Of(info), Counts{});
  EXPECT_FALSE(t.Intersects(CPoint(105, 105)));

  ASSERT_TRUE(t.SetCurrentImage(1));
  MvOverlay::ISECT_INFO shown;
  EXPECT_TRUE(t.Intersects(&a, &shown));
  EXPECT_EQ(Of(shown), (Counts{25, 25, 25, 25}));
  EXPECT_TRUE(t.Intersects(CPoint(105, 105)));
}

// --- The cursor test, with the fixture's window as the main window (at the screen's corner, so
// that screen and picture coordinates agree).

class CursorHitTest : public HitTest {
 protected:
  void SetUp() override {
    HitTest::SetUp();
    ASSERT_TRUE(main.Attach(window));
    VANTOR::Kernel().pwndMainWindow = &main;
  }
  void TearDown() override {
    VANTOR::Kernel().pwndMainWindow = nullptr;
    main.Detach();
    HitTest::TearDown();
  }
  CWnd main;
};

TEST_F(CursorHitTest, PreciseLooksAtPixelsAndOtherwiseAtTheRectangle) {
  TestOverlay o;
  Keyed(o, 100, 100, {{1, 1}});
  o.ClipRegion().AddTail(MvRect(0, 0, 1, 1));
  struct Case {
    int x, y;
    bool precise, rough;
  };
  for (const Case c : {Case{101, 101, false, true} /* outside the clip region */,
                       Case{105, 105, false, true} /* keyed */, Case{110, 105, false, false} /* right edge */,
                       Case{105, 110, false, false} /* bottom edge */, Case{99, 105, false, false}}) {
    vt::headless::MoveMouse(c.x, c.y);
    EXPECT_EQ(o.IntersectsCursor(true), c.precise) << c.x << "," << c.y;
    EXPECT_EQ(o.IntersectsCursor(false), c.rough) << c.x << "," << c.y;
  }
  o.ClipRegion().RemoveAll();
  vt::headless::MoveMouse(101, 101);
  EXPECT_TRUE(o.IntersectsCursor(true));
  o.Hide();
  EXPECT_FALSE(o.IntersectsCursor(true));
  EXPECT_FALSE(o.IntersectsCursor(false));
}

// --- The overlap test

struct Overlap {
  const char* name;
  int otherX, otherY;  // the other's place; the tested one stands at (100, 100)
  bool testMoved;      // Intersects is called on the other one
  Counts counts;
};

class QuadrantTest : public HitTest, public ::testing::WithParamInterface<Overlap> {};

TEST_P(QuadrantTest, OpaquePixelsCountInTheTestedOverlaysQuarters) {
  const Overlap c = GetParam();
  TestOverlay a, b;
  Opaque(a, 100, 100);
  Opaque(b, c.otherX, c.otherY);
  const MvOverlay& tested = c.testMoved ? b : a;
  const MvOverlay& other = c.testMoved ? a : b;
  MvOverlay::ISECT_INFO info;
  EXPECT_EQ(tested.Intersects(&other, &info), c.counts != Counts{});
  EXPECT_EQ(Of(info), c.counts);
  EXPECT_EQ(tested.Intersects(&other, nullptr), c.counts != Counts{}) << "without a record";
}

INSTANTIATE_TEST_SUITE_P(
    Places, QuadrantTest,
    ::testing::Values(Overlap{"SamePlace", 100, 100, false, {25, 25, 25, 25}},
                      Overlap{"OtherFiveRight", 105, 100, false, {0, 25, 0, 25}},
                      Overlap{"OtherFiveRightTestedFromIt", 105, 100, true, {25, 0, 25, 0}},
                      Overlap{"OtherFiveDown", 100, 105, false, {0, 0, 25, 25}},
                      Overlap{"OtherAboveLeft", 95, 93, false, {15, 0, 0, 0}},
                      Overlap{"OtherRightAndAbove", 103, 97, false, {10, 25, 4, 10}},
                      Overlap{"TouchingRight", 110, 100, false, {0, 0, 0, 0}},
                      Overlap{"TouchingBelow", 100, 110, false, {0, 0, 0, 0}},
                      Overlap{"TouchingLeft", 90, 100, false, {0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Of an odd width 5, columns 0..2 are the left half (2 x 2 is below 5); of a height 1, the one row
// is the upper half.
TEST_F(HitTest, OddSizesGiveTheMiddleToTheRightAndLowerHalves) {
  TestOverlay a, b, line, other;
  Opaque(a, 0, 0, 5, 2);
  Opaque(b, 0, 0, 5, 2);
  MvOverlay::ISECT_INFO info;
  EXPECT_TRUE(a.Intersects(&b, &info));
  EXPECT_EQ(Of(info), (Counts{3, 2, 3, 2}));

  Opaque(line, 50, 50, 3, 1);
  Opaque(other, 50, 50);
  MvOverlay::ISECT_INFO lineInfo;
  EXPECT_TRUE(line.Intersects(&other, &lineInfo));
  EXPECT_EQ(Of(lineInfo), (Counts{2, 1, 0, 0}));
}

TEST_F(HitTest, OneRecordSumsTwoTests) {
  TestOverlay a, b, c;
  Opaque(a, 100, 100);
  Opaque(b, 100, 100);
  Opaque(c, 105, 100);
  MvOverlay::ISECT_INFO info;
  EXPECT_TRUE(a.Intersects(&b, &info));
  EXPECT_TRUE(a.Intersects(&c, &info));
  EXPECT_EQ(Of(info), (Counts{25, 50, 25, 50}));
  EXPECT_TRUE(a.Intersects(&c, &info));
  EXPECT_EQ(Of(info), (Counts{25, 75, 25, 75}));
}

// A pixel pair counts only where both are opaque: the key of either, the mask of either and the
// clip region of either take pixels out; the playfield does not.
TEST_F(HitTest, KeyedMaskedAndClippedPixelsDoNotCountInTheOverlap) {
  std::vector<POINT> opaque;  // all but column 0
  for (int y = 0; y < 10; ++y) {
    for (int x = 1; x < 10; ++x) opaque.push_back(POINT{x, y});
  }
  TestOverlay keyed, masked, opaqueOne;
  ASSERT_NO_FATAL_FAILURE(Keyed(keyed, 100, 100, opaque));
  Masked(masked, 100, 100, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}});

  MvOverlay::ISECT_INFO info;
  EXPECT_TRUE(keyed.Intersects(&masked, &info));
  EXPECT_EQ(Of(info), (Counts{16, 20, 20, 25})) << "column 0 keyed, row 0 masked";
  MvOverlay::ISECT_INFO back;
  EXPECT_TRUE(masked.Intersects(&keyed, &back));
  EXPECT_EQ(Of(back), Of(info));

  keyed.ClipToPlayfield(true);
  VANTOR::SetPlayfield(CRect(0, 0, 50, 50));
  Opaque(opaqueOne, 100, 100);
  MvOverlay::ISECT_INFO field;
  EXPECT_TRUE(keyed.Intersects(&opaqueOne, &field)) << "the playfield is no limit here";
  EXPECT_EQ(Of(field), (Counts{20, 25, 20, 25}));

  opaqueOne.ClipRegion().AddTail(MvRect(100, 100, 105, 102));  // upper left: 5 x 2, column 0 keyed
  MvOverlay::ISECT_INFO clipped;
  EXPECT_TRUE(keyed.Intersects(&opaqueOne, &clipped));
  EXPECT_EQ(Of(clipped), (Counts{8, 0, 0, 0}));
  opaqueOne.ClipRegion().RemoveAll();
  keyed.ClipRegion().AddTail(MvRect(100, 100, 101, 110));  // column 0 only: all keyed
  EXPECT_FALSE(keyed.Intersects(&opaqueOne, nullptr));
}

TEST_F(HitTest, AHiddenOverlayNeverOverlaps) {
  TestOverlay a, b;
  Opaque(a, 100, 100);
  Opaque(b, 100, 100);
  MvOverlay::ISECT_INFO info;
  b.Hide();
  EXPECT_FALSE(a.Intersects(&b, &info));
  EXPECT_FALSE(b.Intersects(&a, &info));
  EXPECT_EQ(Of(info), Counts{});
}

}  // namespace
