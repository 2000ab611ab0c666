// The scroll pass: per-layer offsets rounded from their accumulated sums, the attachments that
// move with an overlay, wrapping (scaled per layer or not), a shared transform moved once, the
// kernel's scroll limits, and the deep layers of the 800 x 600 modes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "overlay_fixture.h"
#include "vantor/kernel_internal.h"

namespace {

class ScrollPassTest : public OverlayTest {
 protected:
  void TearDown() override {
    MvOverlay::UseScalingWhenWrapping(true);
    OverlayTest::TearDown();
  }
};

// The pass moves an overlay of the plain class itself and asks a class of a game's own
// (OnTranslate): both ways move the same.
template <class Overlay>
class ScrollPassOfClassTest : public ScrollPassTest {};
using OverlayClasses = ::testing::Types<MvOverlay, TestOverlay>;
TYPED_TEST_SUITE(ScrollPassOfClassTest, OverlayClasses);

TEST_F(ScrollPassTest, LayerOffsetsAreRoundedFromTheAccumulatedScroll) {
  const int depths[] = {0, 240, 320, 480};
  TestOverlay o[4];
  for (int i = 0; i < 4; ++i) {
    o[i].SetZPos(depths[i]);
    o[i].RegisterThis();
  }
  const struct {
    int dx, dy;
    CPoint at[4];  // the screen positions of z 0, 240, 320 and 480 after the step
  } steps[] = {
      {10, 0, {{10, 0}, {5, 0}, {3, 0}, {0, 0}}},
      {3, 0, {{13, 0}, {7, 0}, {4, 0}, {0, 0}}},  // 6.5 and 4.33
      {3, 0, {{16, 0}, {8, 0}, {5, 0}, {0, 0}}},  // a third of 3, twice: 1 and 1 more
      {1, -3, {{17, -3}, {9, -2}, {6, -1}, {0, 0}}},
      {1, 0, {{18, -3}, {9, -2}, {6, -1}, {0, 0}}},  // 9.0: half a pixel per step is not a pixel
      {-18, 3, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  };
  for (const auto& s : steps) {
    for (TestOverlay& each : o) each.SetRedrawCount(0);
    VANTOR::ScrollOverlays(s.dx, s.dy);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(Screen(o[i]), s.at[i]) << "z " << depths[i] << " after " << s.dx << "," << s.dy;
      EXPECT_EQ(o[i].RedrawCount(), 2) << "z " << depths[i];
      EXPECT_EQ(CPoint(o[i].WorldX(), o[i].WorldY()), CPoint(0, 0)) << "the pass leaves the world position";
    }
  }
  for (TestOverlay& each : o) each.SetRedrawCount(0);
  VANTOR::ScrollOverlays(0, 0);
  EXPECT_EQ(o[0].RedrawCount(), 0) << "no scroll, no redraw";
}

// Transforms, effects and the clip region move by the layer's share of the step, rounded; an
// overlay that does not scroll keeps them.
TYPED_TEST(ScrollPassOfClassTest, AttachmentsMoveWithTheOverlaysLayer) {
  const struct {
    int z;
    bool scrolling;
    int dx, dy;
    CPoint moved;
  } cases[] = {
      {0, true, 10, -4, {10, -4}},
      {240, true, 3, -3, {2, -2}},  // 1.5 rounds away from zero
      {480, true, 10, 10, {0, 0}},
      {0, false, 10, 10, {0, 0}},
  };
  for (const auto& c : cases) {
    MvTransform t(RECT{0, 0, 10, 10});
    MvLightingEffect e(RECT{0, 0, 10, 10});
    TypeParam transformed, lit, clipped;  // each attachment on an overlay of its own
    transformed.AddLocalTransform(&t);
    lit.AddLocalLightingEffect(&e);
    clipped.ClipRegion().AddTail(MvRect(0, 0, 10, 10));
    for (TypeParam* o : {&transformed, &lit, &clipped}) {
      o->SetZPos(c.z);
      o->EnableScrolling(c.scrolling);
      o->RegisterThis();
    }
    VANTOR::ScrollOverlays(c.dx, c.dy);
    const MvRect expected(c.moved.x, c.moved.y, c.moved.x + 10, c.moved.y + 10);
    EXPECT_EQ(MvRect(t.Bounds()), expected) << "z " << c.z;
    EXPECT_EQ(MvRect(e.Bounds()), expected) << "z " << c.z;
    EXPECT_EQ(clipped.ClipRegion().GetHead(), expected) << "z " << c.z;
    if (!c.scrolling) {
      EXPECT_EQ(Screen(clipped), CPoint(0, 0));
    }
    VANTOR::ScrollOverlays(-c.dx, -c.dy);
  }
}

// A class of a game's own may fill its lists and region directly, not through the calls that give
// an overlay attachments: they move all the same.
TEST_F(ScrollPassTest, WhatAClassOfItsOwnAttachesDirectlyMoves) {
  MvTransform t(RECT{0, 0, 10, 10});
  MvLightingEffect e(RECT{0, 0, 10, 10});
  TestOverlay o;
  o.Transforms().AddBack(&t);
  o.Effects().AddBack(&e);
  o.RegisterThis();
  VANTOR::ScrollOverlays(7, 3);
  EXPECT_EQ(MvRect(t.Bounds()), MvRect(7, 3, 17, 13));
  EXPECT_EQ(MvRect(e.Bounds()), MvRect(7, 3, 17, 13));
}

// A transform that several overlays share moves once per pass, not once per overlay.
TYPED_TEST(ScrollPassOfClassTest, ASharedTransformMovesOncePerPass) {
  MvTransform global(RECT{0, 0, 10, 10});
  MvTransform shared(RECT{0, 0, 10, 10});
  MvOverlay::AddGlobalTransform(&global);
  TypeParam a, b, c;
  a.UseGlobalTransforms(true);
  a.RegisterThis();
  for (TypeParam* o : {&b, &c}) {  // given their attachments once registered, and only they share one
    o->RegisterThis();
    o->UseGlobalTransforms(true);
    o->AddLocalTransform(&shared);
  }
  VANTOR::ScrollOverlays(10, 0);
  EXPECT_EQ(MvRect(global.Bounds()), MvRect(10, 0, 20, 10));
  EXPECT_EQ(MvRect(shared.Bounds()), MvRect(10, 0, 20, 10));
  EXPECT_FALSE(global.translateOnce) << "the pass switches translate-once off again";
  VANTOR::ScrollOverlays(0, 5);
  EXPECT_EQ(MvRect(global.Bounds()), MvRect(10, 5, 20, 15));
  MvOverlay::RemoveGlobalTransform(&global);
}

TYPED_TEST(ScrollPassOfClassTest, WrappingScalesTheWrapWidthByTheLayersFactor) {
  const struct {
    unsigned wrap;
    bool scaling;
    int z, x, dx;
    int screenX;  // after the scroll
  } cases[] = {
      {2000, true, 240, 850, 200, -50},  // at z 240 the world repeats every 1000 pixels
      {2000, false, 240, 850, 200, 950},
      {2000, true, 0, 850, 200, 1050},
      {2000, true, 0, 1850, 100, -50},
      {2000, true, 240, 800, 180, 890},  // ends before the scaled width
      {1000, true, 240, 0, -20, 490},    // the repeat 500 further on shows on the screen
      {1000, false, 240, 0, -20, -10},
      {0xFFFFFFFF, true, 240, 850, 200, 950},
  };
  for (const auto& c : cases) {
    MvOverlay::UseScalingWhenWrapping(c.scaling);
    VANTOR::SetWrap(c.wrap, 0xFFFFFFFF);
    TypeParam o;
    o.Init(100, 10, false);
    o.SetZPos(c.z);
    o.SetScreenPos(c.x, 0);
    o.RegisterThis();
    VANTOR::ScrollOverlays(c.dx, 0);
    EXPECT_EQ(o.ScreenX(), c.screenX) << c.wrap << (c.scaling ? " scaled" : "") << " z " << c.z << " x "
                                      << c.x;
    o.UnregisterThis();
    VANTOR::ScrollOverlays(-c.dx, 0);
  }
}

// The overlays move by what the world actually scrolled, also when a minimum above the maximum
// holds it in place.
TEST_F(ScrollPassTest, OverlaysFollowTheScrollTheLimitsAllow) {
  TestOverlay front, mid;
  mid.SetZPos(240);
  front.RegisterThis();
  mid.RegisterThis();
  VANTOR::SetScrollLimits(CRect(100, 50, 200, 60));  // maximum x -440, below the minimum
  EXPECT_EQ(VANTOR::Scroll(5, 5), CSize(-100, -50));
  EXPECT_EQ(Screen(front), CPoint(-100, -50));
  EXPECT_EQ(Screen(mid), CPoint(-50, -25));
  front.SetRedrawCount(0);
  EXPECT_EQ(VANTOR::Scroll(-7, 3), CSize(0, 0));
  EXPECT_EQ(Screen(front), CPoint(-100, -50));
  EXPECT_EQ(front.RedrawCount(), 0);
  VANTOR::SetScrollLimits(CRect(0, 0, 1280, 960));
  VANTOR::ResetWorld();
  EXPECT_EQ(Screen(front), CPoint(0, 0));
  EXPECT_EQ(Screen(mid), CPoint(0, 0));
}

// In 800 x 600 the z positions 481..600 are accepted and stay put like layer 480.
TEST_F(ScrollPassTest, DeepLayersOfTheLargeModesDoNotScroll) {
  VANTOR::KernelState& k = VANTOR::Kernel();
  k.screenWidth = 800;
  k.screenHeight = 600;
  k.zResolution = 600;
  VANTOR::SetPlayfield(CRect(0, 0, 800, 600));
  VANTOR::SetWrap(1000, 0xFFFFFFFF);
  TestOverlay deepest, deep;
  deepest.Init(10, 10, true);
  deep.Init(10, 10, true);
  deepest.SetZPos(601);
  EXPECT_EQ(deepest.GetZPos(), 0);
  deepest.SetZPos(600);
  deep.SetZPos(480);
  deep.RegisterThis();
  deepest.RegisterThis();
  EXPECT_EQ(VANTOR::Overlays().GetHead(), &deepest);
  deepest.SetScreenPos(20, 30);
  deepest.ClipRegion().AddTail(MvRect(0, 0, 800, 600));
  VANTOR::ScrollOverlays(10, 10);
  EXPECT_EQ(Screen(deepest), CPoint(20, 30));
  EXPECT_EQ(deepest.ClipRegion().GetHead(), MvRect(0, 0, 800, 600));
  deepest.SetWorldPos(40, 50);
  EXPECT_EQ(Screen(deepest), CPoint(40, 50));
  deepest.SetZPos(599);
  EXPECT_EQ(deepest.GetZPos(), 599);
  engine.log.Clear();
  VANTOR::DrawOverlays(true);
  EXPECT_EQ(engine.log.Count(Rec(VANTOR::BackBuffer())->Id() + ".BltFast(" + Rec(deepest)->Id()), 1);
}

// A world scrolled to the ends of 32 bits, or a wrap width beyond them, keeps every position a
// number (the sanitizer build sees an overflow).
TEST_F(ScrollPassTest, TheEndsOfThirtyTwoBitsHoldPositionsInRange) {
  TestOverlay o;
  o.Init(10, 10, false);
  o.RegisterThis();
  VANTOR::ScrollOverlays(INT32_MAX, INT32_MIN);
  VANTOR::ScrollOverlays(INT32_MAX, INT32_MIN);
  EXPECT_EQ(VANTOR::Layers().offsetX[0], INT32_MAX);
  EXPECT_EQ(VANTOR::Layers().offsetY[0], INT32_MIN);
  EXPECT_EQ(o.ScreenRect(), MvRect(INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN + 10));
  VANTOR::DrawOverlays(true);  // off every screen: nothing to draw, and nothing overflows

  VANTOR::SetWrap(0x80000000u, 0);
  EXPECT_EQ(VANTOR::WrapWidth(), -1) << "a width beyond the int range does not wrap";
  TestOverlay p;
  p.Init(10, 10, false);
  p.EnableScrolling(true);
  p.SetScreenPos(600, 5);
  EXPECT_EQ(p.ScreenX(), 600);
}

}  // namespace
