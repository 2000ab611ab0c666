// MvTiledOverlay over the recording backend: cutting a sheet into tiles, the shown tile, stepping
// by hand, and the animation as the draw pass draws it, timed by the virtual clock.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "overlay_fixture.h"
#include "vantor/platform.h"
#include "vantor/tiled_overlay.h"

namespace {

// A tiled overlay whose shown tile, animation set and redraw counter a test may read, and which
// counts the ends it hears.
class Tiles : public MvTiledOverlay {
 public:
  unsigned Current() const { return currentImage; }
  std::vector<unsigned> Set() const { return {animationSet, animationSet + setLength}; }
  int RedrawCount() const { return redrawCount; }
  void SetRedrawCount(int n) { redrawCount = n; }
  void OnAnimationEnd() override { ++ends; }
  int ends = 0;
};

// The tile each of n frames shows, one draw pass per frame.
std::vector<unsigned> Play(const Tiles& t, int n) {
  std::vector<unsigned> shown;
  for (int i = 0; i < n; ++i) {
    VANTOR::DrawOverlays(false);
    shown.push_back(t.Current());
  }
  return shown;
}

// Drawing through a transform, an effect or a part of the sheet stays at hand beside the stepping
// DrawToBack().
static_assert(requires(MvTiledOverlay& t) {
  t.DrawToBack(static_cast<MvTransform*>(nullptr));
  t.DrawToBack(static_cast<MvLightingEffect*>(nullptr));
  t.DrawToBack(0u, 0u, 1u, 1u);
});

struct Grid {
  int sheetWidth, sheetHeight, columns, rows;
  CRect last;  // the rectangle of the last tile: the remainder right and below is never shown
};

class TileGridTest : public OverlayTest, public ::testing::WithParamInterface<Grid> {};

TEST_P(TileGridTest, TilesAreWholeDivisionsOfTheSheet) {
  const Grid g = GetParam();
  MvOverlay sheet;
  sheet.Init(g.sheetWidth, g.sheetHeight, true);
  Tiles t;
  const int frames = g.columns * g.rows;
  t.Init(sheet, g.columns, g.rows, frames);
  EXPECT_EQ(t.SubImageRect(), CRect(0, 0, g.last.Width(), g.last.Height())) << "tile 0 is shown";
  EXPECT_EQ(t.GetWidth(), g.last.Width());
  EXPECT_EQ(t.GetHeight(), g.last.Height());
  EXPECT_TRUE(t.SetCurrentImage(frames - 1));
  EXPECT_EQ(t.SubImageRect(), g.last);
  std::vector<unsigned> every(frames);
  std::iota(every.begin(), every.end(), 0u);
  EXPECT_EQ(t.Set(), every);

  MvOverlay other;
  other.Init(20, 20, true);
  for (const Grid bad : {Grid{0, 0, 0, 2, {}}, Grid{0, 0, 2, -1, {}}}) {
    t.Init(other, bad.columns, bad.rows, 4);  // refused whole: the sheet and the tile stay
    EXPECT_EQ(t.SubImageRect(), g.last);
    EXPECT_EQ(t.GetWidth(), g.last.Width());
    EXPECT_EQ(t.Backend(), sheet.Backend());
  }
}

INSTANTIATE_TEST_SUITE_P(Sheets, TileGridTest,
                         ::testing::Values(Grid{100, 50, 3, 2, CRect(66, 25, 99, 50)},
                                           Grid{64, 64, 4, 4, CRect(48, 48, 64, 64)},
                                           Grid{10, 7, 3, 2, CRect(6, 3, 9, 6)}));

TEST_F(OverlayTest, AllocateMakesABlankSheetOfEveryTile) {
  Tiles t;
  t.Allocate(4, 32, 2, 16);
  const RecordingSurface* s = Rec(t);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(engine.log.With(s->Id() + ".Create"), std::vector<std::string>{s->Id() + ".Create(128,32)"});
  EXPECT_TRUE(t.IsInitialized());
  EXPECT_EQ(t.SubImageRect(), CRect(0, 0, 32, 16));
  EXPECT_EQ(t.Set().size(), 8u);

  EXPECT_TRUE(t.SetCurrentImage(5));
  EXPECT_EQ(t.SubImageRect(), CRect(32, 16, 64, 32));
  t.SetRedrawCount(0);
  EXPECT_FALSE(t.SetCurrentImage(8)) << "outside the grid";
  EXPECT_EQ(t.SubImageRect(), CRect(32, 16, 64, 32));
  EXPECT_EQ(t.RedrawCount(), 0) << "nothing changes";
  EXPECT_FALSE(t.SetCurrentImage(5)) << "shown already";
  EXPECT_EQ(t.RedrawCount(), 2) << "but marked for redraw all the same";

  engine.log.Clear();
  t.Allocate(0, 32, 2, 16);
  t.Allocate(4, 32, 2, -16);
  EXPECT_EQ(engine.log.Count(s->Id() + ".Create"), 0) << "a sheet without tiles is not made";
  EXPECT_EQ(t.Current(), 5u);

  t.SetAnimationRange(1, 2);
  Tiles copy;
  copy.Init(t);
  EXPECT_EQ(copy.Backend(), t.Backend());
  EXPECT_EQ(copy.SubImageRect(), CRect(0, 0, 32, 16)) << "the other's grid, at tile 0";
  EXPECT_EQ(copy.Set().size(), 8u) << "not the other's set";
}

struct Way {
  bool once, reverse;
  std::vector<unsigned> shown;  // in six frames
  int ends;
};

class AnimationOrderTest : public OverlayTest, public ::testing::WithParamInterface<Way> {};

TEST_P(AnimationOrderTest, ShowsTheSetOneEntryPerFrame) {
  const Way p = GetParam();
  Tiles t;
  t.Allocate(4, 8, 2, 8);
  t.RegisterThis();
  const unsigned set[] = {2, 5, 7};
  t.SetAnimationSet(set, 3);
  t.StartAnimation(p.once, p.reverse);
  EXPECT_EQ(Play(t, 6), p.shown);
  EXPECT_EQ(t.ends, p.ends);
  EXPECT_EQ(t.IsAnimating(), !p.once);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AnimationOrderTest,
    ::testing::Values(Way{true, false, {2, 5, 7, 7, 7, 7}, 1}, Way{true, true, {7, 5, 2, 2, 2, 2}, 1},
                      Way{false, false, {2, 5, 7, 2, 5, 7}, 0}, Way{false, true, {7, 5, 2, 7, 5, 2}, 0}),
    [](const auto& info) {
      const Way& w = info.param;
      return std::string(w.once ? "Once" : "Looping") + (w.reverse ? "Backwards" : "Forwards");
    });

// The end is heard while the last tile is drawn, and only once however long it stays shown.
TEST_F(OverlayTest, AOnceAnimationEndsAsItsLastTileIsDrawn) {
  struct Ending : Tiles {
    std::vector<unsigned> heardAt;
    void OnAnimationEnd() override { heardAt.push_back(Current()); }
  } t;
  t.Allocate(4, 8, 2, 8);
  t.RegisterThis();
  t.SetAnimationRange(1, 3);
  t.StartAnimation(true, false);
  Play(t, 3);
  EXPECT_EQ(t.heardAt, std::vector<unsigned>{3});
  Play(t, 4);
  EXPECT_EQ(t.heardAt.size(), 1u);
  t.StopAnimation();
  EXPECT_EQ(t.heardAt.size(), 1u) << "stopping is no end";
}

// Frames every 20 ms against a delay of 100 ms: a step on every fifth frame, and a draw on every
// frame. Once from tick 0, once across the wrap of the tick count.
class AnimationDelayTest : public OverlayTest, public ::testing::WithParamInterface<DWORD> {};

TEST_P(AnimationDelayTest, StepsWaitForTheDelayButDrawsDoNot) {
  vt::AdvanceClock(GetParam());
  Tiles t;
  t.Allocate(4, 8, 2, 8);
  t.RegisterThis();
  t.SetAnimationRange(1, 4);
  t.SetAnimationDelay(100);
  t.StartAnimation(false, false);
  std::vector<int> changedAt;
  int draws = 0;
  for (int frame = 1; frame <= 25; ++frame) {
    vt::AdvanceClock(20);
    const unsigned before = t.Current();
    engine.log.Clear();
    VANTOR::DrawOverlays(false);
    for (const std::string& call : CallsOn(VANTOR::Kernel().backBuffer)) {
      draws += call.rfind("BltFast", 0) == 0 ? 1 : 0;
    }
    if (t.Current() != before) changedAt.push_back(frame);
  }
  EXPECT_EQ(changedAt, (std::vector<int>{5, 10, 15, 20, 25}));
  EXPECT_EQ(draws, 25);
  EXPECT_EQ(t.Current(), 1u) << "1, 2, 3, 4, then 1 again";
}

INSTANTIATE_TEST_SUITE_P(Ticks, AnimationDelayTest, ::testing::Values(DWORD{0}, DWORD{0xFFFFFFFF - 50}));

TEST_F(OverlayTest, AnAnimatingOverlayAlwaysNeedsRedraw) {
  Tiles t;
  t.Allocate(2, 8, 1, 8);
  t.SetRedrawCount(0);
  EXPECT_FALSE(t.NeedsRedraw());
  t.StartAnimation(false, false);
  EXPECT_TRUE(t.NeedsRedraw());
  t.StopAnimation();
  EXPECT_FALSE(t.NeedsRedraw());
  t.SetRedrawCount(-1);
  EXPECT_TRUE(t.NeedsRedraw()) << "otherwise as any overlay";
}

TEST_F(OverlayTest, RangesAndHandSteppingWrapAtTheSetsLength) {
  Tiles t;
  t.Allocate(4, 8, 2, 8);
  t.SetAnimationRange(3, 6);
  EXPECT_EQ(t.Set(), (std::vector<unsigned>{3, 4, 5, 6}));
  t.SetAnimationRange(0, 3);
  ASSERT_TRUE(t.SetCurrentImage(3));
  t.IncrementImage();
  EXPECT_EQ(t.Current(), 0u);
  t.DecrementImage();
  EXPECT_EQ(t.Current(), 3u);
  t.SetAnimationRange(3, 2);
  EXPECT_TRUE(t.Set().empty());
  t.SetAnimationRange(5, 1);
  EXPECT_TRUE(t.Set().empty()) << "last below first";
}

// An empty set has no tile to show: stepping by hand does nothing, and an animation stops at its
// next step with the tile it had; a once-animation hears its end.
TEST_F(OverlayTest, AnEmptySetNeverDividesByZero) {
  for (const bool once : {true, false}) {
    Tiles t;
    t.Allocate(4, 8, 2, 8);
    t.RegisterThis();
    ASSERT_TRUE(t.SetCurrentImage(6));
    t.SetAnimationRange(3, 2);
    t.IncrementImage();
    t.DecrementImage();
    t.SetAnimationFrame(5);
    EXPECT_EQ(t.Current(), 6u);
    t.StartAnimation(once, true);
    EXPECT_EQ(Play(t, 2), (std::vector<unsigned>{6, 6}));
    EXPECT_FALSE(t.IsAnimating());
    EXPECT_EQ(t.ends, once ? 1 : 0);
  }
}

// The set holds 1024 tile numbers: longer sets and ranges keep their first 1024, a larger grid
// animates its first 1024 tiles and can still show the others by hand.
TEST_F(OverlayTest, TheAnimationSetIsClampedTo1024Entries) {
  Tiles t;
  t.Allocate(50, 1, 40, 1);  // 2000 tiles
  ASSERT_EQ(t.Set().size(), 1024u);
  EXPECT_EQ(t.Set().back(), 1023u);
  ASSERT_TRUE(t.SetCurrentImage(1023));
  t.IncrementImage();
  EXPECT_EQ(t.Current(), 0u);
  EXPECT_TRUE(t.SetCurrentImage(1999));

  std::vector<unsigned> many(1030);
  std::iota(many.rbegin(), many.rend(), 0u);  // 1029 down to 0
  t.SetAnimationSet(many.data(), static_cast<unsigned>(many.size()));
  ASSERT_EQ(t.Set().size(), 1024u);
  EXPECT_EQ(t.Set().front(), 1029u);
  EXPECT_EQ(t.Set().back(), 6u);
  t.RegisterThis();
  t.StartAnimation(false, false);
  t.SetAnimationFrame(1025);  // entry 1
  EXPECT_EQ(Play(t, 1), std::vector<unsigned>{1028});

  t.SetAnimationRange(0, 0xFFFFFFFF);
  EXPECT_EQ(t.Set().size(), 1024u);
  t.SetAnimationSet(nullptr, 5);
  EXPECT_EQ(t.Set().size(), 1024u) << "no set: ignored";
}

}  // namespace
