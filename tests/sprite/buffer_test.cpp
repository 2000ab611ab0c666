// Saved backgrounds over the real 2D backend: only what lies on the screen is saved, a flipping
// display keeps one saved background per buffer, hidden sprites put theirs back over two frames,
// a new background is not overwritten by stale pixels, and in the end the frame is the background
// alone, pixel for pixel.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "sprite_fixture.h"

namespace {

constexpr unsigned long kRed = 0x0000FF;  // 0x00BBGGRR
constexpr unsigned long kGreen = 0x00FF00;
constexpr unsigned long kBlue = 0xFF0000;

class SpriteBufferTest : public PlaneSpriteTest {
 protected:
  void SetUp() override {
    PlaneSpriteTest::SetUp();
    VANTOR::Kernel().bFlippingSwapsBuffers = true;  // the backend's flip exchanges the two buffers
  }

  // A full-screen background at the back: stripes of three colours, so that a misplaced restore
  // shows.
  void MakeBackground() {
    background.Init(640, 480, true);
    for (int x = 0; x < 640; x += 30) {
      const unsigned long colour = (x / 30) % 3 == 0 ? kRed : ((x / 30) % 3 == 1 ? kBlue : 0x808080);
      background.DrawRect(RECT{x, 0, x + 30, 480}, colour, colour);
    }
    background.SetZPos(480);
    background.RegisterThis();
  }

  // The pixels of r on a surface.
  static std::vector<std::uint32_t> PixelsOf(const MvSurface& s, const CRect& r) {
    std::vector<MvPixel> p(static_cast<std::size_t>(r.Width()) * r.Height());
    EXPECT_TRUE(s.GetPixels(r, p.data()));
    std::vector<std::uint32_t> raw;
    for (const MvPixel& each : p) raw.push_back(each.raw & 0xFFFFFF);
    return raw;
  }

  MvOverlay background;
};

// A sprite half off the left edge saves only its visible part, and puts back exactly that.
TEST_F(SpriteBufferTest, ASpriteHalfOffTheLeftEdgeSavesOnlyWhatIsVisible) {
  VANTOR::Kernel().bFlippingSwapsBuffers = false;
  MakeBackground();
  TestSprite s;
  s.Init(16, 8);
  Paint(s, kGreen);
  s.SetScreenPos(-6, 20);
  VANTOR::DrawOverlays(false);
  ASSERT_NE(s.SaveBuffer(), nullptr);
  EXPECT_EQ(CRect(s.SaveBuffer()->ScreenRect()), CRect(0, 20, 10, 28));
  EXPECT_EQ(CRect(s.SaveBuffer()->BufferRect()), CRect(0, 0, 10, 8));
  EXPECT_EQ(BackPixel(9, 20), 0x00FF00u) << "drawn";
  VANTOR::RestoreSpriteBackgrounds();
  EXPECT_EQ(PixelsOf(VANTOR::BackBuffer(), CRect(0, 0, 640, 480)), PixelsOf(background, CRect(0, 0, 640, 480)));
  // Wholly off the screen: nothing saved, nothing put back.
  s.SetScreenPos(-16, 20);
  VANTOR::DrawOverlays(false);
  EXPECT_TRUE(CRect(s.SaveBuffer()->ScreenRect()).IsRectEmpty());
}

// Sprites that move, overlap and animate over frames of a flipping display, then are all hidden:
// two frames later both buffers show the background alone, and the sprites have no buffers left.
TEST_F(SpriteBufferTest, AfterEverySpriteIsHiddenBothBuffersShowTheBackgroundAlone) {
  MakeBackground();
  MvTiledOverlay sheet;  // two tiles the sprites share
  sheet.Allocate(2, 24, 1, 24);
  sheet.DrawRect(RECT{0, 0, 24, 24}, kGreen, kGreen);
  sheet.DrawRect(RECT{24, 0, 48, 24}, 0xFFFFFF, 0xFFFFFF);
  std::vector<std::unique_ptr<TestSprite>> sprites;
  for (int i = 0; i < 12; ++i) {
    auto s = std::make_unique<TestSprite>();
    s->Init(sheet, false);
    s->SetScreenPos(i * 50 - 20, (i * 37) % 470 - 10);  // some cut by the screen's edges
    s->SetVel1000(1000 * (i % 5) - 2000, 700 * (i % 3) - 700);
    s->SetAnimationDelay(0);
    s->StartAnimation(false, false);
    sprites.push_back(std::move(s));
  }
  TestSprite under, over;  // drawn in this order, one on the other: put back in the other order
  for (TestSprite* s : {&under, &over}) {
    s->Init(sheet, false);
    s->SetScreenPos(300, 300);
  }
  over.SetCurrentImage(1);
  for (int frame = 0; frame < 40; ++frame) VANTOR::SpriteFlip();
  for (auto& s : sprites) s->Hide();
  under.Hide();
  over.Hide();
  VANTOR::SpriteFlip();
  for (auto& s : sprites) EXPECT_NE(s->SaveBuffer(), nullptr) << "one restore still to come";
  VANTOR::SpriteFlip();
  const std::vector<std::uint32_t> alone = PixelsOf(background, CRect(0, 0, 640, 480));
  EXPECT_EQ(PixelsOf(VANTOR::BackBuffer(), CRect(0, 0, 640, 480)), alone);
  EXPECT_EQ(PixelsOf(VANTOR::Kernel().primarySurface, CRect(0, 0, 640, 480)), alone);
  for (auto& s : sprites) {
    EXPECT_EQ(s->SaveBuffer(), nullptr);
    EXPECT_EQ(s->SpareBuffer(), nullptr);
  }
}

// A game that drew a new background into both buffers calls NewSpriteBackground: no restore puts
// the old background's pixels over it.
TEST_F(SpriteBufferTest, NoStalePixelsAreRestoredOverANewBackground) {
  MakeBackground();
  TestSprite s;
  s.Init(16, 16);
  Paint(s, kGreen);
  s.SetScreenPos(100, 100);
  for (int frame = 0; frame < 3; ++frame) VANTOR::SpriteFlip();
  for (int buffer = 0; buffer < 2; ++buffer) {
    VANTOR::BackBuffer().Fill(kBlue, kBlue);
    VANTOR::Flip();
  }
  VANTOR::NewSpriteBackground();
  for (int frame = 0; frame < 3; ++frame) {
    VANTOR::SpriteFlip();
    EXPECT_EQ(PixelsOf(VANTOR::BackBuffer(), CRect(90, 90, 130, 130)),
              std::vector<std::uint32_t>(40 * 40, 0x0000FFu))
        << "frame " << frame << ": the back buffer holds the new background under the sprite";
  }
}

// With the always-redraw switch on when a sprite is given its image, it never keeps buffers.
TEST_F(SpriteBufferTest, AlwaysRedrawLeavesSpritesWithoutBuffers) {
  VANTOR::AlwaysRedraw(true);
  TestSprite s;
  s.Init(8, 8);
  VANTOR::AlwaysRedraw(false);
  EXPECT_FALSE(s.UsesBuffers());
  s.Hide();
  s.Show();
  s.Init(8, 8);
  EXPECT_EQ(s.SaveBuffer(), nullptr);
  TestSprite without(1, false);
  without.Init(8, 8);
  EXPECT_EQ(without.SaveBuffer(), nullptr);
}

// The blank-playing-area frame fills the playfield and draws only the shown sprites over it.
TEST_F(SpriteBufferTest, TheBlankFrameDrawsOnlySprites) {
  MakeBackground();
  TestSprite s, hidden;
  for (TestSprite* each : {&s, &hidden}) {
    each->Init(8, 8);
    Paint(*each, kGreen);
  }
  s.SetScreenPos(200, 200);
  hidden.SetScreenPos(300, 200);
  hidden.Hide();
  VANTOR::SetPlayfield(CRect(0, 0, 640, 400));
  VANTOR::BlankPlayingArea(true, kRed);
  VANTOR::DrawRectToBack(RECT{0, 400, 640, 480}, kBlue, kBlue, false);
  VANTOR::SpriteFlip();
  const MvSurface& shown = VANTOR::Kernel().primarySurface;
  MvPixel p{};
  const struct {
    int x, y;
    std::uint32_t colour;  // 0x00RRGGBB
  } expected[] = {{5, 5, 0xFF0000}, {200, 200, 0x00FF00}, {300, 200, 0xFF0000}, {5, 450, 0x0000FF}};
  for (const auto& e : expected) {
    ASSERT_TRUE(shown.GetPixel(e.x, e.y, p));
    EXPECT_EQ(p.raw & 0xFFFFFF, e.colour) << e.x << "," << e.y;
  }
  VANTOR::BlankPlayingArea(false, kRed);
}

}  // namespace
