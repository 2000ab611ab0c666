// A long run of the sprite frame cycle on the real backend: every frame sprites are made, moved
// (by velocity and along lines), animated, collided and ended, some of them off the screen's
// edges. In the end the frame is the background alone and no sprite is left (the sanitizer build
// runs it too, for leaks and stray reads and writes).
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "sprite_fixture.h"
#include "vantor/platform.h"

namespace {

constexpr int kFrames = 3000;
constexpr std::size_t kMostSprites = 60;

// Ends itself and what it hit.
class Crasher : public MvSprite {
 public:
  explicit Crasher(const MvTiledOverlay& sheet) {
    Init(sheet, false);
    SetAnimationDelay(0);
    StartAnimation(false, false);
  }
  void OnCollisionWith(MvSprite* other) override {
    ++hits;
    other->DeleteMe();
    if (IsVisible()) DeleteMe();
  }
  static inline int hits = 0;
};

class SpriteSoakTest : public PlaneSpriteTest {};

TEST_F(SpriteSoakTest, ThousandsOfFramesLeaveTheBackgroundExact) {
  VANTOR::Kernel().bFlippingSwapsBuffers = true;
  MvOverlay background;
  background.Init(640, 480, true);
  for (int y = 0; y < 480; y += 40) {
    for (int x = 0; x < 640; x += 40) {
      const unsigned long colour = static_cast<unsigned long>((x * 7 + y * 13) & 0xFF) * 0x010101u;
      background.DrawRect(RECT{x, y, x + 40, y + 40}, colour, colour);
    }
  }
  background.SetZPos(480);
  background.RegisterThis();
  MvTiledOverlay sheet;
  sheet.Allocate(3, 20, 1, 20);
  sheet.DrawRect(RECT{0, 0, 20, 20}, 0x00FF00, 0x00FF00);
  sheet.DrawRect(RECT{20, 0, 40, 20}, 0x00FFFF, 0x00FFFF);
  sheet.DrawRect(RECT{40, 0, 60, 20}, 0xFF00FF, 0xFF00FF);
  MvSprite::RegisterCollision("soak-a", "soak-b");

  std::mt19937 random(7);
  const auto between = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  std::size_t ended = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    const std::vector<MvSprite*>& live = VANTOR::Sprites().InOrder();
    if (live.size() < kMostSprites) {
      auto* s = new Crasher(sheet);
      s->SetScreenPos(between(-30, 650), between(-30, 490));
      s->SetVelocity(between(-200, 200), between(-200, 200));
      s->SetType(between(0, 1) ? "soak-a" : "soak-b");
      if (between(0, 9) == 0) s->MoveTo(between(0, 620), between(0, 460), static_cast<unsigned>(between(0, 500)));
      if (between(0, 4) == 0) s->SetZPos(between(0, 1));
    }
    // Sprites far off the screen end; now and then one is hidden and shown again.
    for (std::size_t i = 0; i < live.size(); ++i) {
      MvSprite* s = live[i];
      if (s->IsVisible() && s->OffScreen(40)) {
        s->DeleteMe();
        ++ended;
      } else if (between(0, 99) == 0) {
        s->IsVisible() ? s->Hide() : s->Show();
      }
    }
    VANTOR::SpriteFlip();
    vt::AdvanceClock(20);
  }
  EXPECT_GT(ended, 100u) << "sprites left the screen";
  EXPECT_GT(Crasher::hits, 100) << "sprites collided";

  for (MvSprite* s : std::vector<MvSprite*>(VANTOR::Sprites().InOrder())) s->Hide();
  for (int i = 0; i < 2; ++i) VANTOR::SpriteFlip();
  std::vector<MvPixel> want(640 * 480), back(640 * 480), front(640 * 480);
  ASSERT_TRUE(background.GetPixels(CRect(0, 0, 640, 480), want.data()));
  ASSERT_TRUE(VANTOR::BackBuffer().GetPixels(CRect(0, 0, 640, 480), back.data()));
  ASSERT_TRUE(VANTOR::Kernel().primarySurface.GetPixels(CRect(0, 0, 640, 480), front.data()));
  int wrongBack = 0;
  int wrongFront = 0;
  for (std::size_t i = 0; i < want.size(); ++i) {
    wrongBack += (back[i].raw & 0xFFFFFF) != (want[i].raw & 0xFFFFFF);
    wrongFront += (front[i].raw & 0xFFFFFF) != (want[i].raw & 0xFFFFFF);
  }
  EXPECT_EQ(wrongBack, 0);
  EXPECT_EQ(wrongFront, 0);
  for (MvSprite* s : std::vector<MvSprite*>(VANTOR::Sprites().InOrder())) s->DeleteMe();
}

}  // namespace
