/*
 * Checks rectangle subtraction, regions built from rectangles, and the list template under them.
 * Subtraction is judged pixel by pixel against a plain definition of the difference, so the tests
 * fix how many pieces come out but not where the cuts run. The region tests compare exact
 * rectangles in list order. Pieces turns a list into a vector for indexing, and SameRect compares
 * two rectangles edge by edge.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "vantor/mvgeometry.h"

namespace {

std::vector<MvRect> Pieces(const LIST<MvRect>& list) { return {list.begin(), list.end()}; }

// Right and bottom are exclusive, so two rectangles that share an edge never both hold the same
// pixel.
bool Inside(const MvRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

std::string Str(const RECT& r) {
  std::ostringstream text;
  text << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
  return text.str();
}

// Returning an AssertionResult instead of a bool lets a failed EXPECT_TRUE print both rectangles.
testing::AssertionResult SameRect(const RECT& a, const RECT& b) {
  if (a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << Str(a) << " vs " << Str(b);
}

TEST(MvRectSubtract, PiecesAreDisjointNonEmptyAndCoverExactlyTheDifference) {
  const MvRect base(2, 3, 12, 10);
  struct Case {
    const char* what;
    MvRect other;
    int expectedPieces;
  };
  // The counts follow from which sides of the base stay visible. "inside" leaves something on four
  // sides, so 4; "notch from the top" reaches above the base and leaves left, right and below, so
  // 3; "one pixel" sits in the bottom-right corner and leaves 2.
  const Case cases[] = {
      {"disjoint right", {12, 3, 20, 10}, 1},   // touching edges do not overlap
      {"disjoint above", {0, 0, 20, 3}, 1},
      {"empty other", {5, 5, 5, 8}, 1},
      {"covers all", {0, 0, 20, 20}, 0},
      {"equal", {2, 3, 12, 10}, 0},
      {"inside", {4, 5, 8, 7}, 4},
      {"top band", {0, 0, 20, 5}, 1},
      {"bottom band", {0, 8, 20, 20}, 1},
      {"left band", {0, 0, 4, 20}, 1},
      {"right band", {10, 0, 20, 20}, 1},
      {"top-left corner", {0, 0, 5, 6}, 2},
      {"bottom-right corner", {9, 8, 20, 20}, 2},
      {"vertical slab", {5, 0, 7, 20}, 2},
      {"horizontal slab", {0, 5, 20, 7}, 2},
      {"notch from the top", {5, 0, 7, 6}, 3},
      {"one pixel", {11, 9, 12, 10}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<MvRect> pieces = Pieces(base.Subtract(c.other));
    EXPECT_EQ(static_cast<int>(pieces.size()), c.expectedPieces);
    for (const MvRect& p : pieces) EXPECT_FALSE(p.IsRectEmpty());
    // The grid runs to 21, past the largest edge used (20), so a piece that spills out to the
    // right or below is caught too.
    for (int y = 0; y < 22; ++y) {
      for (int x = 0; x < 22; ++x) {
        // Counting hits rather than testing for one finds overlaps: a pixel held by two pieces
        // gives 2, where only 0 or 1 can pass.
        int hits = 0;
        for (const MvRect& p : pieces) hits += Inside(p, x, y) ? 1 : 0;
        const bool wanted = Inside(base, x, y) && !Inside(c.other, x, y);
        ASSERT_EQ(hits, wanted ? 1 : 0) << "pixel " << x << "," << y;
      }
    }
  }
  // Without an overlap the single piece must be the base itself.
  EXPECT_TRUE(SameRect(Pieces(base.Subtract(MvRect(12, 3, 20, 10)))[0], base));
}

TEST(MvRectSubtract, EmptyRectangleGivesNothing) {
  EXPECT_TRUE(MvRect(5, 5, 5, 9).Subtract(MvRect()).IsEmpty());
  // Here bottom (2) lies above top (9); an inverted rectangle counts as empty, like one of zero
  // width.
  EXPECT_TRUE(MvRect(5, 9, 8, 2).Subtract(MvRect(0, 0, 1, 1)).IsEmpty());
}

TEST(MvRegion, MoveShiftsEveryRectangle) {
  MvRegion region;
  region.AddTail(MvRect(0, 0, 10, 10));
  region.AddTail(MvRect(-5, 20, 5, 30));
  region.Move(3, -4);
  const std::vector<MvRect> moved = Pieces(region);
  ASSERT_EQ(moved.size(), 2u);
  EXPECT_TRUE(SameRect(moved[0], MvRect(3, -4, 13, 6)));
  EXPECT_TRUE(SameRect(moved[1], MvRect(-2, 16, 8, 26)));
}

TEST(MvRegion, IntersectsUsesExclusiveEdges) {
  MvRegion region;
  region.AddTail(MvRect(0, 0, 10, 10));
  region.AddTail(MvRect(20, 0, 30, 10));
  struct Case {
    MvRect r;
    bool hit;
  };
  // The second case fills the gap between the two rectangles and touches both, yet hits neither.
  // The empty rectangle at 5,5 lies within the first one and still gives no hit.
  const Case cases[] = {
      {{9, 9, 11, 11}, true},   {{10, 0, 20, 10}, false}, {{0, 10, 30, 20}, false},
      {{25, 5, 26, 6}, true},   {{-5, -5, 0, 0}, false},  {{5, 5, 5, 5}, false},
      {{-100, -100, 100, 100}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(region.Intersects(c.r), c.hit) << Str(c.r);
  EXPECT_FALSE(MvRegion().Intersects(MvRect(0, 0, 100, 100)));
}

TEST(MvRegion, MinusTakesTheRectangleOutOfEveryPiece) {
  // Two elements side by side with a gap: what they leave of their bounds is the gap.
  MvRegion uncovered;
  uncovered.AddTail(MvRect(0, 0, 30, 10));
  // Each step subtracts from what the previous one left: 0..30 becomes 10..30, then 10..20.
  uncovered = uncovered - MvRect(0, 0, 10, 10);
  uncovered = uncovered - MvRect(20, 0, 30, 10);
  const std::vector<MvRect> rest = Pieces(uncovered);
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_TRUE(SameRect(rest[0], MvRect(10, 0, 20, 10)));

  MvRegion two;
  two.AddTail(MvRect(0, 0, 10, 10));
  two.AddTail(MvRect(10, 0, 20, 10));
  // The cut spans the shared edge at 10, so both rectangles are trimmed: 0..10 to 0..5 and 10..20
  // to 15..20.
  const MvRegion cut = two - MvRect(5, 0, 15, 10);
  const std::vector<MvRect> pieces = Pieces(cut);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_TRUE(SameRect(pieces[0], MvRect(0, 0, 5, 10)));
  EXPECT_TRUE(SameRect(pieces[1], MvRect(15, 0, 20, 10)));
  EXPECT_EQ(two.GetCount(), 2);  // the operand is unchanged
}

TEST(LIST, CopiesAreIndependentAndWalkBothWays) {
  LIST<int> list;
  for (int v : {1, 2, 3, 2}) list.AddTail(v);
  EXPECT_EQ(list.GetBlockSize(), 10);

  LIST<int> copy(list);
  LIST<int> assigned;
  assigned.AddTail(99);
  assigned = list;
  // The source is changed only after both copies exist, so nodes shared with it would show up in
  // the checks below.
  list.RemoveAt(list.Find(2));
  list.RemoveAll();

  for (const LIST<int>* l : {&copy, &assigned}) {
    std::vector<int> forward, backward;
    // GetNext returns the element at pos and moves pos on; a null position ends the walk.
    for (POSITION pos = l->GetHeadPosition(); pos;) forward.push_back(l->GetNext(pos));
    for (POSITION pos = l->GetTailPosition(); pos;) backward.push_back(l->GetPrev(pos));
    EXPECT_EQ(forward, (std::vector<int>{1, 2, 3, 2}));
    EXPECT_EQ(backward, (std::vector<int>{2, 3, 2, 1}));
    EXPECT_EQ(l->GetCount(), 4);
  }
  // The values are 1, 2, 3, 2, so a search continued from the first 2 still finds one. Removing
  // that first 2 leaves 1, 3, 2, which puts 3 at index 1.
  POSITION second = copy.Find(2);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(copy.Find(2, second), nullptr);
  copy.RemoveAt(second);
  EXPECT_EQ(copy.GetCount(), 3);
  EXPECT_EQ(copy.Find(3), copy.FindIndex(1));
}

}  // namespace
