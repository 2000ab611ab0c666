/*
 * Checks the linked list CList through its public calls: adding, inserting, removing, searching,
 * copying and misuse. Most tests change a list and then hand it to ExpectList, which walks it from
 * both ends and compares contents, count and emptiness. Positions act as cursors: GetNext and
 * GetPrev return the element and move the position on, and null marks the end of a walk. A
 * position kept from an earlier call stays usable while other elements come and go.
 */
#include "vantor/clist.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using IntList = CList<int, int>;

// GetNext takes the position by reference and advances it, turning it null after the last element,
// so the loop needs no step of its own.
std::vector<int> Forward(const IntList& list) {
  std::vector<int> out;
  for (POSITION pos = list.GetHeadPosition(); pos;) out.push_back(list.GetNext(pos));
  return out;
}

std::vector<int> Backward(const IntList& list) {
  std::vector<int> out;
  for (POSITION pos = list.GetTailPosition(); pos;) out.push_back(list.GetPrev(pos));
  return out;
}

// Both directions agree and the count matches, so the links are consistent.
void ExpectList(const IntList& list, std::vector<int> expected) {
  EXPECT_EQ(Forward(list), expected);
  std::vector<int> reversed(expected.rbegin(), expected.rend());
  EXPECT_EQ(Backward(list), reversed);
  EXPECT_EQ(list.GetCount(), static_cast<int>(expected.size()));
  EXPECT_EQ(list.IsEmpty(), expected.empty());
}

TEST(CList, AddInsertAndWalk) {
  IntList list(10);
  EXPECT_EQ(list.GetBlockSize(), 10);
  ExpectList(list, {});
  // Kept across the later insertions to show that they do not disturb it. The list grows from
  // 1,2,4 to 1,2,3,4, then gets 0 and -1 in front and 5 behind.
  POSITION two = list.AddTail(2);
  list.AddHead(1);
  list.AddTail(4);
  list.InsertAfter(two, 3);
  list.InsertBefore(list.GetHeadPosition(), 0);
  list.InsertBefore(nullptr, -1);  // null: at the head
  list.InsertAfter(nullptr, 5);    // null: at the tail
  ExpectList(list, {-1, 0, 1, 2, 3, 4, 5});
  EXPECT_EQ(list.GetHead(), -1);
  EXPECT_EQ(list.GetTail(), 5);
  EXPECT_EQ(list.GetAt(two), 2);
}

TEST(CList, RemoveAtDuringWalkKeepsTheWalkGoing) {
  IntList list;
  for (int i = 0; i < 8; ++i) list.AddTail(i);
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    // The position is saved because GetNext moves pos to the following element. By the time
    // current is removed, the walk no longer depends on it.
    POSITION current = pos;
    if (list.GetNext(pos) % 2 == 0) list.RemoveAt(current);
  }
  ExpectList(list, {1, 3, 5, 7});
  list.RemoveAt(list.GetHeadPosition());
  list.RemoveAt(list.GetTailPosition());
  ExpectList(list, {3, 5});
  EXPECT_EQ(list.RemoveHead(), 3);
  EXPECT_EQ(list.RemoveTail(), 5);
  ExpectList(list, {});
  list.AddTail(9);  // usable again after emptying
  ExpectList(list, {9});
}

TEST(CList, FindAndFindIndex) {
  IntList list;
  for (int v : {7, 8, 7, 9}) list.AddTail(v);
  POSITION first = list.Find(7);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, list.GetHeadPosition());
  POSITION second = list.Find(7, first);  // searches after the start
  ASSERT_NE(second, nullptr);
  // The second 7 sits at index 2. The search excludes its starting element, otherwise it would
  // return first again.
  EXPECT_EQ(second, list.FindIndex(2));
  EXPECT_EQ(list.Find(7, second), nullptr);
  EXPECT_EQ(list.Find(42), nullptr);
  EXPECT_EQ(list.GetAt(list.FindIndex(3)), 9);
  EXPECT_EQ(list.FindIndex(4), nullptr);
  EXPECT_EQ(list.FindIndex(-1), nullptr);
  list.SetAt(second, 70);
  ExpectList(list, {7, 8, 70, 9});
}

TEST(CList, CopiesAreIndependent) {
  IntList a;
  for (int v : {1, 2, 3}) a.AddTail(v);
  IntList b(a);
  b.AddTail(4);
  a.RemoveHead();
  ExpectList(a, {2, 3});
  ExpectList(b, {1, 2, 3, 4});
  b = a;
  ExpectList(b, {2, 3});
  // The source grows while it is being read, so the copy has to stop at the original two elements.
  b.AddTail(&b);  // appending itself copies what was there
  ExpectList(b, {2, 3, 2, 3});
  // Puts the elements of a in front in their own order, 2 before 3.
  b.AddHead(&a);
  ExpectList(b, {2, 3, 2, 3, 2, 3});
  IntList moved(std::move(b));
  EXPECT_EQ(moved.GetCount(), 6);
  b = a;  // a moved-from list takes new contents
  ExpectList(b, {2, 3});
}

TEST(CList, MisuseFailsClearly) {
  IntList list;
  EXPECT_THROW(list.GetHead(), std::out_of_range);
  EXPECT_THROW(list.RemoveTail(), std::out_of_range);
  EXPECT_THROW(list.GetAt(nullptr), std::invalid_argument);
  EXPECT_THROW(list.RemoveAt(nullptr), std::invalid_argument);
  // GetNext needs a variable it can change, so null cannot be passed directly.
  POSITION pos = nullptr;
  EXPECT_THROW(list.GetNext(pos), std::invalid_argument);
  ExpectList(list, {});
}

TEST(CList, RangeForAndClassElements) {
  // Elements that own memory, passed by reference: 1 + 2 + 3 gives 6.
  CList<std::vector<int>, const std::vector<int>&> list;
  list.AddTail({1, 2});
  list.AddTail({3});
  int sum = 0;
  for (const auto& v : list) {
    for (int x : v) sum += x;
  }
  EXPECT_EQ(sum, 6);
}

}  // namespace
