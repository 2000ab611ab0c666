/*
 * Checks the integer arithmetic of points, sizes and rectangles against written-out results.
 * Simple behaviour sits in plain tests, while point containment and the intersection and union of
 * two rectangles run from tables, each row a separate test. The tests share no state, but inside
 * one test the steps can build on each other, so a changed step shifts the values expected after
 * it.
 */
#include "vantor/geometry.h"

#include <gtest/gtest.h>

namespace {

TEST(CRect, SizeAndPoints) {
  const CRect r(10, 20, 30, 60);
  EXPECT_EQ(r.Width(), 20);
  EXPECT_EQ(r.Height(), 40);
  EXPECT_EQ(r.Size(), CSize(20, 40));
  EXPECT_EQ(r.TopLeft(), CPoint(10, 20));
  EXPECT_EQ(r.BottomRight(), CPoint(30, 60));
  EXPECT_EQ(r.CenterPoint(), CPoint(20, 40));
  CRect m(r);
  // TopLeft() gives a reference into the rectangle, so the assignment moves left and top only;
  // right and bottom stay 30 and 60.
  m.TopLeft() = CPoint(0, 0);
  EXPECT_EQ(m, CRect(0, 0, 30, 60));
}

struct PointCase {
  int x, y;
  bool inside;
};

class CRectPtInRect : public ::testing::TestWithParam<PointCase> {};

TEST_P(CRectPtInRect, RightAndBottomAreExclusive) {
  const PointCase& c = GetParam();
  EXPECT_EQ(CRect(0, 0, 10, 5).PtInRect(CPoint(c.x, c.y)), c.inside);
}

// The rectangle covers x 0 to 9 and y 0 to 4, so (9, 4) is the last point inside.
INSTANTIATE_TEST_SUITE_P(Edges, CRectPtInRect,
                         ::testing::Values(PointCase{0, 0, true}, PointCase{9, 4, true}, PointCase{10, 4, false},
                                           PointCase{9, 5, false}, PointCase{-1, 0, false},
                                           PointCase{5, -1, false}));

struct PairCase {
  CRect a, b;
  CRect intersection;  // empty (0,0,0,0) when they do not overlap
  CRect unionRect;
};

class CRectPairs : public ::testing::TestWithParam<PairCase> {};

TEST_P(CRectPairs, IntersectAndUnion) {
  const PairCase& c = GetParam();
  CRect i;
  // The result must be false exactly when the expected intersection is empty.
  EXPECT_EQ(i.IntersectRect(c.a, c.b), !c.intersection.IsRectEmpty());
  EXPECT_EQ(i, c.intersection);
  EXPECT_EQ(c.a & c.b, c.intersection);
  EXPECT_EQ(c.b & c.a, c.intersection);
  EXPECT_EQ(c.a | c.b, c.unionRect);
  CRect u(c.a);
  u |= c.b;
  EXPECT_EQ(u, c.unionRect);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CRectPairs,
    ::testing::Values(PairCase{{0, 0, 10, 10}, {5, 5, 20, 20}, {5, 5, 10, 10}, {0, 0, 20, 20}},
                      // Touching edges do not overlap (exclusive right edge).
                      PairCase{{0, 0, 10, 10}, {10, 0, 20, 10}, {}, {0, 0, 20, 10}},
                      PairCase{{0, 0, 10, 10}, {2, 2, 4, 4}, {2, 2, 4, 4}, {0, 0, 10, 10}},
                      // An empty rectangle takes no part in a union.
                      PairCase{{0, 0, 10, 10}, {50, 50, 50, 60}, {}, {0, 0, 10, 10}},
                      PairCase{{}, {}, {}, {}}));

TEST(CRect, EmptyNullNormalize) {
  EXPECT_TRUE(CRect().IsRectNull());
  EXPECT_TRUE(CRect().IsRectEmpty());
  EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty());
  // Zero width is enough to be empty, but null asks for all four edges at 0.
  EXPECT_FALSE(CRect(5, 5, 5, 9).IsRectNull());
  CRect flipped(10, 8, 2, 4);
  EXPECT_TRUE(flipped.IsRectEmpty());
  flipped.NormalizeRect();
  EXPECT_EQ(flipped, CRect(2, 4, 10, 8));
}

TEST(CRect, MovingAndGrowing) {
  CRect r(0, 0, 10, 10);
  r.OffsetRect(5, -5);
  EXPECT_EQ(r, CRect(5, -5, 15, 5));
  // Each edge moves outwards: 5-1=4 and 15+1=16 across, -5-2=-7 and 5+2=7 down.
  r.InflateRect(1, 2);
  EXPECT_EQ(r, CRect(4, -7, 16, 7));
  r.DeflateRect(1, 2);
  // The operators return moved copies, so r is still (5, -5, 15, 5) on the next line.
  EXPECT_EQ(r + CPoint(1, 1), CRect(6, -4, 16, 6));
  EXPECT_EQ(r - CPoint(5, -5), CRect(0, 0, 10, 10));
  r.SetRectEmpty();
  EXPECT_TRUE(r.IsRectNull());
  RECT plain{1, 2, 3, 4};
  EXPECT_TRUE(plain == CRect(1, 2, 3, 4));
  EXPECT_TRUE(CRect(1, 2, 3, 5) != plain);
}

TEST(CPointCSize, Arithmetic) {
  CPoint p(3, 4);
  p += CPoint(1, 1);
  EXPECT_EQ(p, CPoint(4, 5));
  EXPECT_EQ(p - CPoint(4, 5), CPoint(0, 0));
  EXPECT_EQ(p + CSize(1, 2), CPoint(5, 7));
  EXPECT_EQ(-CSize(1, 2), CSize(-1, -2));
  // -3 is packed as the low word 0xFFFD, which would read as 65533 without sign extension.
  EXPECT_EQ(CPoint(MAKELPARAM(-3, 7)), CPoint(-3, 7));  // packed mouse coordinates are signed
}

}  // namespace
