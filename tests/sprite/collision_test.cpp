// Collision detection over the real backend's pixels: the pairs of types, the candidates kept as
// overlays register (same z position only, types given after the pair), one record per type with
// summed counts, and the order of the hooks. The registry lives as long as the library, so each
// case uses types of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sprite_fixture.h"

namespace {

std::vector<std::string> gHeard;

// A 16 x 16 opaque sprite that notes what it hears.
class Hearing : public TestSprite {
 public:
  Hearing(const char* name, const char* type, int x, int y) : name_(name) {
    Init(16, 16);
    Fill(0x00FF00, 0x00FF00);
    SetScreenPos(x, y);
    SetType(type);
  }
  void OnCollisionWithType(CString type, COLLISION_INFO& info) override {
    gHeard.push_back(name_ + " hit " + std::string(type.c_str()) + " " + std::to_string(info.upperLeft) + "/" +
                     std::to_string(info.upperRight) + "/" + std::to_string(info.lowerLeft) + "/" +
                     std::to_string(info.lowerRight));
    info.sprites.RemoveAll();  // the pass's own copy: this changes nothing
  }
  void OnCollisionWith(MvSprite* other) override {
    gHeard.push_back(name_ + " with " + static_cast<Hearing*>(other)->name_);
  }

 private:
  std::string name_;
};

// A picture of one colour that is not a sprite.
struct Still : MvOverlay {
  Still(const char* type, int x, int y, int width = 16, int height = 16) {
    Init(width, height, true);
    Fill(0xFFFFFF, 0xFFFFFF);
    SetScreenPos(x, y);
    SetType(type);
    RegisterThis();
  }
};

class CollisionTest : public PlaneSpriteTest {
 protected:
  void SetUp() override {
    PlaneSpriteTest::SetUp();
    gHeard.clear();
  }
  static std::vector<std::string> Pass() {
    gHeard.clear();
    MvSprite::DoCollisionDetection();
    return gHeard;
  }
};

using Heard = std::vector<std::string>;

// Only the registered direction hears, once per pass, the type first and then the sprite.
TEST_F(CollisionTest, APairIsOneWayAndHeardOncePerPass) {
  MvSprite::RegisterCollision("c1-ship", "c1-rock");
  MvSprite::RegisterCollision("C1-SHIP", "c1-rock");  // the same pair, found again ignoring case
  MvSprite::RegisterCollision("c1-ship", "");
  Hearing ship("ship", "c1-ship", 100, 100);
  Hearing rock("rock", "c1-rock", 108, 108);
  Hearing shouting("shouting", "C1-SHIP", 100, 100);  // a sprite's own type is looked up exactly
  EXPECT_EQ(Pass(), (Heard{"ship hit c1-rock 0/0/0/64", "ship with rock"}));
  shouting.Hide();
  EXPECT_EQ(Pass(), (Heard{"ship hit c1-rock 0/0/0/64", "ship with rock"}));
  rock.SetScreenPos(116, 100);  // touching, not overlapping
  EXPECT_EQ(Pass(), Heard{});
  rock.SetScreenPos(108, 108);
  rock.Hide();
  EXPECT_EQ(Pass(), Heard{}) << "a hidden overlay is not hit";
  rock.Show();
  ship.Hide();
  EXPECT_EQ(Pass(), Heard{}) << "a hidden sprite takes no part";
}

// Overlays of one type make one record: the counts summed, the first sprite hit in it; a picture
// that is not a sprite makes a record without one.
TEST_F(CollisionTest, ATypeHitTwiceIsOneRecordWithSummedCounts) {
  MvSprite::RegisterCollision("c2-ship", "c2-rock");
  MvSprite::RegisterCollision("c2-ship", "c2-wall");
  Hearing ship("ship", "c2-ship", 100, 100);
  Hearing left("left", "c2-rock", 92, 100);    // over the ship's left half
  Hearing right("right", "c2-rock", 112, 96);  // over its right quarter columns
  EXPECT_EQ(Pass(), (Heard{"ship hit c2-rock 64/32/64/16", "ship with left"}));
  Still wall("c2-wall", 100, 112);
  EXPECT_EQ(Pass(), (Heard{"ship hit c2-rock 64/32/64/16", "ship with left", "ship hit c2-wall 0/0/32/32"}))
      << "the wall's record has no sprite";
}

// Candidates are gathered when an overlay registers: on the sprite's z position only, and only
// for pairs registered before; a new z position or type registers it again.
TEST_F(CollisionTest, CandidatesFollowZPositionsTypesAndTheOrderOfRegistration) {
  Hearing early("early", "c3-ship", 100, 100);
  Hearing rock("rock", "c3-rock", 104, 104);
  MvSprite::RegisterCollision("c3-ship", "c3-rock");
  EXPECT_EQ(Pass(), Heard{}) << "both had their types before the pair existed";
  rock.SetGroup(2);  // registers the rock again
  EXPECT_EQ(Pass(), (Heard{"early hit c3-rock 16/32/32/64", "early with rock"}));
  rock.SetZPos(7);
  EXPECT_EQ(Pass(), Heard{}) << "another z position, however the pixels overlap";
  EXPECT_TRUE(early.Candidates().IsEmpty());
  early.SetZPos(7);
  EXPECT_EQ(Pass().size(), 2u);
  rock.SetType("c3-dust");
  EXPECT_EQ(Pass(), Heard{});
  rock.SetType("C3-ROCK");  // types match ignoring case
  EXPECT_EQ(Pass().size(), 2u);
  EXPECT_EQ(early.Candidates().GetCount(), 1);
}

// A sprite's records come in the order its candidates stand, and the next sprite hears only after
// it; every hit is found before the first hook, so a hook that ends a sprite changes nothing in
// the pass.
TEST_F(CollisionTest, HooksRunSpriteBySpriteInTheOrderOfTheCandidates) {
  MvSprite::RegisterCollision("c4-ship", "c4-rock");
  MvSprite::RegisterCollision("c4-ship", "c4-gem");
  MvSprite::RegisterCollision("c4-gem", "c4-ship");
  Hearing ship("ship", "c4-ship", 100, 100);
  Hearing gem("gem", "c4-gem", 100, 100);
  Hearing rock("rock", "c4-rock", 100, 100);
  EXPECT_EQ(Pass(), (Heard{"ship hit c4-gem 64/64/64/64", "ship with gem", "ship hit c4-rock 64/64/64/64",
                           "ship with rock", "gem hit c4-ship 64/64/64/64", "gem with ship"}));

  class Ending : public Hearing {
   public:
    using Hearing::Hearing;
    void OnCollisionWith(MvSprite* other) override {
      Hearing::OnCollisionWith(other);
      static_cast<MvSprite*>(other)->DeleteMe();
    }
  };
  auto* eater = new Ending("eater", "c4-gem", 300, 300);
  auto* food = new Hearing("food", "c4-ship", 300, 300);
  EXPECT_EQ(Pass(), (Heard{"ship hit c4-gem 64/64/64/64", "ship with gem", "ship hit c4-rock 64/64/64/64",
                           "ship with rock", "gem hit c4-ship 64/64/64/64", "gem with ship",
                           "eater hit c4-ship 64/64/64/64", "eater with food", "food hit c4-gem 64/64/64/64",
                           "food with eater"}))
      << "the food was hit before it was ended, and is ended only after its last restore";
  EXPECT_FALSE(food->IsVisible());
  for (int i = 0; i < 2; ++i) VANTOR::RestoreSpriteBackgrounds();
  EXPECT_EQ(Pass().size(), 6u) << "the food is gone, the eater has nothing to eat";
  eater->DeleteMe();
}

// The pass looks for a sprite's hits near it on the screen, yet the records still come in the order
// of its candidates, whatever their places and widths; an overlay without a type is never hit.
TEST_F(CollisionTest, RecordsFollowTheCandidatesWhereverTheyStandAndHowWideTheyAre) {
  MvSprite::RegisterCollision("c5-ship", "c5-right");
  MvSprite::RegisterCollision("c5-ship", "c5-left");
  MvSprite::RegisterCollision("c5-ship", "c5-wall");
  Still cover("", 0, 0, 640, 480);  // typeless, over everything
  Hearing ship("ship", "c5-ship", 100, 100);
  Still wall("c5-wall", 0, 112, 600, 8);  // far wider than the rest, its left edge far away
  Hearing right("right", "c5-right", 108, 100);
  Hearing left("left", "c5-left", 92, 100);
  Hearing far("far", "c5-left", 400, 100);
  EXPECT_EQ(Pass(), (Heard{"ship hit c5-wall 0/0/32/32", "ship hit c5-right 0/64/0/64", "ship with right",
                           "ship hit c5-left 64/0/64/0", "ship with left"}));
  right.SetType("c5-left");  // registers again: now after left and far
  far.SetScreenPos(104, 90);
  EXPECT_EQ(Pass(), (Heard{"ship hit c5-wall 0/0/32/32", "ship hit c5-left 88/112/64/64", "ship with left"}));
}

}  // namespace
