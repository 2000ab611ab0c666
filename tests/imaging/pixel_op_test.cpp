#include <gtest/gtest.h>

#include <vector>

#include "vantor/effects.h"
#include "vantor/pixel_op.h"

namespace {

// Records every notification it hears.
class Listener : public MvEvent {
 public:
  void OnNotify(MvEvent* source, int code) override { heard.push_back({source, code}); }
  struct Heard {
    MvEvent* source;
    int code;
  };
  std::vector<Heard> heard;
};

std::vector<MvRect> Rects(const MvRegion& region) {
  std::vector<MvRect> out;
  for (POSITION pos = region.GetHeadPosition(); pos;) out.push_back(region.GetNext(pos));
  return out;
}

std::vector<PIXEL_OP<CPoint>*> Elements(const MvTransformList& list) {
  return std::vector<PIXEL_OP<CPoint>*>(list.ops, list.ops + list.count);
}

class PixelOpList : public ::testing::Test {
 protected:
  void SetUp() override { list.Notify(&listener, true); }
  MvTransformList list;
  Listener listener;
  MvTransform a{CRect(0, 0, 10, 10)};
  MvTransform b{CRect(20, 0, 30, 10)};
  MvTransform c{CRect(40, 0, 50, 10)};
};

TEST(PixelOp, UpdateCoversBoundsAndTranslateMovesOnlyBounds) {
  MvTransform op(CRect(1, 2, 11, 12));
  op.Update();
  EXPECT_FALSE(op.changed);
  EXPECT_EQ(Rects(op.region), std::vector<MvRect>{MvRect(1, 2, 11, 12)});

  Listener listener;
  op.Notify(&listener, true);
  op.Translate(5, 0, false);
  EXPECT_EQ(op.Bounds(), MvRect(6, 2, 16, 12));
  EXPECT_EQ(Rects(op.region), std::vector<MvRect>{MvRect(1, 2, 11, 12)});  // until the next Update
  EXPECT_TRUE(op.changed);
  op.Translate(0, 3, true);  // quiet
  op.Translate(0, 0, false);  // no move, no notice
  EXPECT_EQ(listener.heard.size(), 1u);

  std::uint32_t result = 7;
  CPoint value(1, 1);
  EXPECT_FALSE(op.Apply(6, 5, value, &result, 0xFFFFFF));  // the template itself does nothing
  EXPECT_EQ(result, 0u);
}

TEST_F(PixelOpList, AddKeepsOrderSubscribesAndNotifies) {
  list.AddBack(&b);
  list.AddFront(&a);
  list.AddBack(&c);
  list.AddBack(&a);  // duplicates are allowed
  EXPECT_EQ(Elements(list), (std::vector<PIXEL_OP<CPoint>*>{&a, &b, &c, &a}));
  EXPECT_TRUE(list.Contains(&c));
  EXPECT_TRUE(a.IsObservedBy(&list));
  EXPECT_TRUE(list.changed);
  ASSERT_EQ(listener.heard.size(), 4u);
  EXPECT_EQ(listener.heard[0].code, 0);
}

TEST_F(PixelOpList, RemoveTakesFirstEqualAndNotifiesEvenWhenMissing) {
  list.AddBack(&a);
  list.AddBack(&b);
  list.AddBack(&a);
  list.Update();
  listener.heard.clear();

  list.Remove(&c);  // not an element
  EXPECT_EQ(Elements(list), (std::vector<PIXEL_OP<CPoint>*>{&a, &b, &a}));
  EXPECT_EQ(listener.heard.size(), 1u);
  EXPECT_TRUE(list.changed);

  list.Remove(&a);
  EXPECT_EQ(Elements(list), (std::vector<PIXEL_OP<CPoint>*>{&b, &a}));
  EXPECT_FALSE(a.IsObservedBy(&list));  // unsubscribed though a copy remains
  EXPECT_EQ(listener.heard.size(), 2u);
}

TEST_F(PixelOpList, ReplaceSwapsFirstEqualAndSubscribesAlways) {
  list.AddBack(&a);
  list.AddBack(&a);
  list.Replace(&a, &b);
  EXPECT_EQ(Elements(list), (std::vector<PIXEL_OP<CPoint>*>{&b, &a}));
  EXPECT_FALSE(a.IsObservedBy(&list));
  EXPECT_TRUE(b.IsObservedBy(&list));

  list.Replace(&c, &c);  // old missing: nothing replaced, still subscribed
  EXPECT_FALSE(list.Contains(&c));
  EXPECT_TRUE(c.IsObservedBy(&list));
  EXPECT_EQ(listener.heard.size(), 4u);

  list.Replace(&b, nullptr);  // a null operation never becomes an element
  list.AddBack(nullptr);
  list.AddFront(nullptr);
  EXPECT_EQ(Elements(list), (std::vector<PIXEL_OP<CPoint>*>{&b, &a}));
}

TEST_F(PixelOpList, GrowsByTwentyKeepingOrder) {
  std::vector<MvTransform> ops(41);
  EXPECT_EQ(list.capacity, 0u);
  for (int i = 0; i < 41; ++i) {
    list.AddBack(&ops[i]);
    if (i == 0) {
      EXPECT_EQ(list.capacity, 20u);
    }
    if (i == 20) {
      EXPECT_EQ(list.capacity, 40u);
    }
  }
  EXPECT_EQ(list.capacity, 60u);
  MvTransform front;
  list.AddFront(&front);
  ASSERT_EQ(list.count, 42u);
  EXPECT_EQ(list.ops[0], &front);
  for (int i = 0; i < 41; ++i) EXPECT_EQ(list.ops[i + 1], &ops[i]) << i;
}

TEST_F(PixelOpList, ElementNoticesPassUpWithTheirCode) {
  list.AddBack(&a);
  list.Update();
  listener.heard.clear();
  a.Broadcast(7);
  ASSERT_EQ(listener.heard.size(), 1u);
  EXPECT_EQ(listener.heard[0].code, 7);
  EXPECT_EQ(listener.heard[0].source, static_cast<MvEvent*>(static_cast<PIXEL_OP<CPoint>*>(&list)));
  EXPECT_TRUE(list.changed);
}

TEST_F(PixelOpList, TranslateOfEmptyListOnlyMarksChanged) {
  list.Update();
  listener.heard.clear();
  list.Translate(5, 5, false);
  EXPECT_TRUE(list.changed);
  EXPECT_EQ(list.Bounds(), MvRect(0, 0, 0, 0));
  EXPECT_TRUE(listener.heard.empty());
}

TEST_F(PixelOpList, TranslateMovesListAndElements) {
  list.AddBack(&a);
  list.AddBack(&b);
  list.Update();
  listener.heard.clear();
  list.Translate(3, 1, false);
  EXPECT_EQ(list.Bounds(), MvRect(3, 1, 33, 11));
  EXPECT_EQ(a.Bounds(), MvRect(3, 1, 13, 11));
  EXPECT_EQ(b.Bounds(), MvRect(23, 1, 33, 11));
  EXPECT_EQ(listener.heard.size(), 2u);  // the list's own move, then the closing notice
  listener.heard.clear();
  list.Translate(1, 0, true);
  EXPECT_EQ(listener.heard.size(), 1u);  // the own move is never quiet
}

TEST(PixelOpLists, TranslateOnceMovesSharedElementOnce) {
  MvTransform shared(CRect(0, 0, 10, 10));
  MvTransformList first, second;
  first.AddBack(&shared);
  second.AddBack(&shared);
  first.SetTranslateOnce(true);
  second.SetTranslateOnce(true);
  first.Translate(4, 0, false);
  second.Translate(4, 0, false);
  first.Translate(4, 0, false);
  EXPECT_EQ(shared.Bounds(), MvRect(4, 0, 14, 10));
  second.SetTranslateOnce(true);  // a new bracket
  second.Translate(4, 0, false);
  EXPECT_EQ(shared.Bounds(), MvRect(8, 0, 18, 10));
}

TEST_F(PixelOpList, UpdateOfDisjointElements) {
  list.AddBack(&a);
  list.AddBack(&b);
  list.Update();
  EXPECT_FALSE(list.changed);
  EXPECT_TRUE(list.disjoint);
  EXPECT_EQ(list.Bounds(), MvRect(0, 0, 30, 10));
  EXPECT_EQ(Rects(list.region), (std::vector<MvRect>{MvRect(0, 0, 10, 10), MvRect(20, 0, 30, 10)}));
  EXPECT_EQ(Rects(list.uncovered), std::vector<MvRect>{MvRect(10, 0, 20, 10)});
}

TEST_F(PixelOpList, UpdateOfEmptyListClearsEverything) {
  list.AddBack(&a);
  list.Update();
  list.Remove(&a);
  list.Update();
  EXPECT_EQ(list.Bounds(), MvRect(0, 0, 0, 0));
  EXPECT_TRUE(list.region.IsEmpty());
  EXPECT_TRUE(list.uncovered.IsEmpty());
  EXPECT_FALSE(list.changed);
}

// Apply goes through the one element holding the pixel, and refuses while stale, overlapping or empty.
TEST(PixelOpLists, ApplyRefusesUnlessUpdatedDisjointAndFilled) {
  MvShiftTransform left(CRect(0, 0, 10, 10), 1, 0);
  MvShiftTransform right(CRect(20, 0, 30, 10), 0, 2);
  MvTransformList list;
  std::uint32_t result = 9;
  CPoint value(0, 0);
  list.Update();
  EXPECT_FALSE(list.Apply(5, 5, value, &result, 0)) << "empty";

  list.AddBack(&left);
  list.AddBack(&right);
  EXPECT_FALSE(list.Apply(5, 5, value, &result, 0)) << "not updated";
  list.Update();
  value = CPoint(25, 5);
  EXPECT_TRUE(list.Apply(25, 5, value, &result, 0));
  EXPECT_EQ(value, CPoint(25, 3));
  EXPECT_FALSE(list.Apply(15, 5, value, &result, 0)) << "uncovered";

  right.SetRect(5, 0, 15, 10);  // now overlapping the first
  list.Translate(0, 0, true);   // marks changed
  list.Update();
  EXPECT_FALSE(list.disjoint);
  EXPECT_FALSE(list.Apply(2, 5, value, &result, 0)) << "overlapping";
}

// A list is itself an operation of its kind: lists nest.
TEST(PixelOpLists, NestedListAppliesThroughInnerElement) {
  MvTintEffect tint(CRect(0, 0, 4, 4), 0x0000FF, 100);
  MvLightingEffectList inner, outer;
  inner.AddBack(&tint);
  outer.AddBack(&inner);
  outer.Update();
  EXPECT_EQ(outer.Bounds(), MvRect(0, 0, 4, 4));
  int level = 0;
  std::uint32_t result = 0;
  EXPECT_TRUE(outer.Apply(1, 1, level, &result, 0xFFFFFF));
  EXPECT_EQ(result, 0x0000FFu);
  EXPECT_EQ(level, 100);
}

}  // namespace

// An operation destroyed while lists still hold it leaves all of them, and their users hear of it
// as of a Remove; the lists go on working (the sanitizer build sees any read of the freed one).
TEST(PixelOpLists, DestroyedElementsLeaveEveryListThatHeldThem) {
  const struct {
    const char* what;
    int copies;          // how often the doomed operation is an element of the first list
    bool secondList;     // a second list holds it too
    bool removedOnce;    // one copy was removed before the end, another stays
  } cases[] = {
      {"in one list", 1, false, false},
      {"twice in one list", 2, false, false},
      {"in two lists", 1, true, false},
      {"a copy left after a Remove", 2, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MvTransform kept(CRect(0, 0, 10, 10));
    MvTransformList first;
    MvTransformList second;
    Listener users;
    first.Notify(&users, true);
    auto* doomed = new MvTransform(CRect(20, 0, 30, 10));
    first.AddBack(&kept);
    for (int i = 0; i < c.copies; ++i) first.AddBack(doomed);
    if (c.secondList) second.AddBack(doomed);
    if (c.removedOnce) first.Remove(doomed);
    first.Update();
    users.heard.clear();

    delete doomed;
    EXPECT_EQ(Elements(first), (std::vector<PIXEL_OP<CPoint>*>{&kept}));
    EXPECT_EQ(second.count, 0u);
    EXPECT_TRUE(first.changed);
    ASSERT_EQ(users.heard.size(), 1u);
    EXPECT_EQ(users.heard[0].code, 0);
    first.Translate(3, 0, false);
    first.Update();
    EXPECT_EQ(first.Bounds(), MvRect(3, 0, 13, 10));
  }
}

// Inner lists are operations too; and a list that goes first leaves its elements none the worse.
TEST(PixelOpLists, ListsAndElementsMayGoInEitherOrder) {
  MvTransformList outer;
  auto* inner = new MvTransformList;
  MvTransform a(CRect(0, 0, 10, 10));
  inner->AddBack(&a);
  outer.AddBack(inner);
  outer.AddBack(&a);
  delete inner;
  EXPECT_EQ(Elements(outer), (std::vector<PIXEL_OP<CPoint>*>{&a}));
  {
    MvTransformList brief;
    brief.AddBack(&a);
  }
  a.Translate(1, 1, false);  // the gone list hears nothing, and nothing reads it
  outer.Remove(&a);
  EXPECT_EQ(outer.count, 0u);
}
