// A sprite's life: registered from birth in the sprite list (drawing order), the warnings of a
// second registration, re-sorting, showing and hiding, and DeleteMe in each of its cases.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "sprite_fixture.h"
#include "vantor/scene_hooks.h"

namespace {

using LifecycleTest = SpriteTest;

// A sprite that says when it is destroyed.
class Mortal : public TestSprite {
 public:
  explicit Mortal(bool* gone) : gone_(gone) {}
  ~Mortal() override { *gone_ = true; }

 private:
  bool* gone_;
};

std::vector<const MvSprite*> Order() {
  const std::vector<MvSprite*>& order = VANTOR::Sprites().InOrder();
  return std::vector<const MvSprite*>(order.begin(), order.end());
}

TEST_F(LifecycleTest, SpritesAreRegisteredFromBirthInDrawingOrder) {
  TestSprite near(5), far(5), first(9), second(9);
  far.SetZPos(200);
  near.SetZPos(100);
  first.SetZPos(100);
  second.SetZPos(100);
  EXPECT_EQ(Order(), (std::vector<const MvSprite*>{&far, &first, &second, &near}))
      << "z descending, then group descending, equal keys in the order they joined";
  EXPECT_EQ(VANTOR::Overlays().InOrder().size(), 4u);
  second.SetGroup(10);
  EXPECT_EQ(Order(), (std::vector<const MvSprite*>{&far, &second, &first, &near}));
  second.SetGroup(9);
  EXPECT_EQ(Order(), (std::vector<const MvSprite*>{&far, &first, &second, &near}));
  first.SetType("ship");
  EXPECT_EQ(Order(), (std::vector<const MvSprite*>{&far, &second, &first, &near})) << "re-sorted behind its equal";

  const std::size_t traced = Trace().size();
  near.RegisterThis();
  near.UnregisterThis();
  near.UnregisterThis();
  const std::string added = Trace().substr(traced);
  EXPECT_EQ(vt::test::Occurrences(added, "WARNING: Attempt to re-register sprite: "), 1);
  EXPECT_EQ(vt::test::Occurrences(added, "WARNING: Attempt to re-unregister sprite: "), 1);
  EXPECT_EQ(Order(), (std::vector<const MvSprite*>{&far, &second, &first}));
  near.SetZPos(300);
  EXPECT_EQ(near.GetZPos(), 300);
  EXPECT_FALSE(near.IsRegistered()) << "a z position does not register an unregistered sprite";
  EXPECT_EQ(Order().size(), 3u);
}

// Hidden, a sprite with an image restores its background twice; showing it again while it still
// restores keeps its buffers, showing it when idle gives it fresh ones.
TEST_F(LifecycleTest, HidingCountsTwoRestoresAndShowingStopsThem) {
  TestSprite s, blank;
  s.Init(8, 8);
  s.Hide();
  EXPECT_EQ(s.RestoreFrames(), 2);
  blank.Hide();
  EXPECT_EQ(blank.RestoreFrames(), 0) << "nothing was drawn, nothing to restore";
  const MvSpriteBuffer* kept = s.SaveBuffer();
  s.Show();
  EXPECT_EQ(s.RestoreFrames(), 0);
  EXPECT_EQ(s.SaveBuffer(), kept);
  s.Hide();
  VANTOR::RestoreSpriteBackgrounds();
  VANTOR::RestoreSpriteBackgrounds();
  EXPECT_EQ(s.SaveBuffer(), nullptr) << "freed after the last restore";
  s.Show();
  ASSERT_NE(s.SaveBuffer(), nullptr);
  EXPECT_TRUE(CRect(s.SaveBuffer()->ScreenRect()).IsRectEmpty()) << "the fresh save went to the spare buffer";
  EXPECT_FALSE(CRect(s.SpareBuffer()->ScreenRect()).IsRectEmpty());
}

// DeleteMe ends at once what has nothing on screen to put back, and otherwise leaves the end to
// the restore pass that counts the last restore.
TEST_F(LifecycleTest, DeleteMeEndsTheSpriteWhenNothingIsLeftToRestore) {
  const struct {
    const char* name;
    bool image, shown;
    int passesBeforeGone;
  } cases[] = {
      {"hidden and idle", true, false, 0},
      {"shown with an image", true, true, 2},
      {"shown without an image", false, true, 0},
  };
  for (const auto& c : cases) {
    bool gone = false;
    auto* s = new Mortal(&gone);
    if (c.image) s->Init(8, 8);
    if (!c.shown) {
      s->Hide();
      for (int i = 0; i < 2; ++i) VANTOR::RestoreSpriteBackgrounds();
    }
    s->DeleteMe();
    for (int pass = 0; pass < c.passesBeforeGone; ++pass) {
      EXPECT_FALSE(gone) << c.name << ", before restore pass " << pass + 1;
      EXPECT_TRUE(s->IsRegistered()) << c.name;
      VANTOR::RestoreSpriteBackgrounds();
    }
    EXPECT_TRUE(gone) << c.name;
    EXPECT_TRUE(VANTOR::Sprites().InOrder().empty()) << c.name;
    EXPECT_TRUE(VANTOR::Overlays().InOrder().empty()) << c.name;
  }
}

// When the kernel shuts down no restore pass follows: what DeleteMe left to one ends then. A game
// may also delete such a sprite itself once no frame is drawn any more.
TEST_F(LifecycleTest, SpritesLeftToTheFrameCycleEndWhenTheKernelShutsDown) {
  bool gone = false;
  auto* left = new Mortal(&gone);
  left->Init(8, 8);
  left->DeleteMe();
  auto* deleted = new TestSprite;
  deleted->Init(8, 8);
  deleted->DeleteMe();
  delete deleted;
  EXPECT_EQ(Order(), (std::vector<const MvSprite*>{left}));
  ASSERT_NE(VANTOR::Scene(), nullptr);
  VANTOR::Scene()->Ending();
  EXPECT_TRUE(gone);
  EXPECT_TRUE(Order().empty());
}

// A game's destructor run by the restore pass may end other sprites, also the one the pass visits
// next: the pass goes on with what is left.
TEST_F(LifecycleTest, TheRestorePassSurvivesDestructorsThatEndOtherSprites) {
  class Taking : public TestSprite {
   public:
    std::vector<TestSprite*> takes;
    ~Taking() override {
      for (TestSprite* s : takes) delete s;
    }
  };
  auto* head = new TestSprite;
  auto* taking = new Taking;
  auto* tail = new TestSprite;
  for (TestSprite* s : {head, static_cast<TestSprite*>(taking), tail}) s->Init(8, 8);
  taking->takes = {head};  // the next one the pass would visit
  taking->DeleteMe();
  VANTOR::RestoreSpriteBackgrounds();
  VANTOR::RestoreSpriteBackgrounds();
  EXPECT_EQ(Order(), (std::vector<const MvSprite*>{tail}));
  delete tail;
}

}  // namespace
