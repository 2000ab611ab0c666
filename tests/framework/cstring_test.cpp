/*
 * Pins down the text class CString: formatting, searching, cutting, editing, comparing and direct
 * buffer access. Searching and Mid are driven by tables of edge cases, the rest by short sequences
 * in which each step works on the result of the one before. Out-of-range lengths and starts are
 * clamped, while out-of-range single-character access throws.
 */
#include "vantor/cstring.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// The attribute makes the compiler check the arguments against the format, which is parameter 1,
// with the values starting at parameter 2.
CString FormatThrough(const char* format, ...) VT_PRINTF_FORMAT(1, 2);
// Turns a variable argument list into a va_list so that FormatV can be tested. va_end has to come
// before the return.
CString FormatThrough(const char* format, ...) {
  CString s;
  va_list args;
  va_start(args, format);
  s.FormatV(format, args);
  va_end(args);
  return s;
}

TEST(CStringFormat, PrintfRulesAnyLength) {
  CString s;
  s.Format("%s|%d|%X|%5.2f|%%|%c", "ab", -42, 0xBEEFu, 3.14159, 'z');
  EXPECT_STREQ(s, "ab|-42|BEEF| 3.14|%|z");

  const std::string big(100000, 'q');
  // 100000 characters plus the two brackets make 100002, far more than a small fixed buffer would
  // hold.
  s.Format("<%s>", big.c_str());
  ASSERT_EQ(s.GetLength(), 100002);
  EXPECT_EQ(s.Left(2), "<q");
  EXPECT_EQ(s.Right(2), "q>");

  // %08X always fills 8 places here and the dash makes 9.
  EXPECT_EQ(FormatThrough("%08X-%s", 0x1A2Bu, big.c_str()).GetLength(), 9 + 100000);
  EXPECT_EQ(FormatThrough("%u items", 7u), "7 items");
}

TEST(CStringFormat, ArgumentMayBeTheStringItself) {
  CString s("abc");
  // The arguments point into the string's own buffer, so the result must be complete before that
  // buffer is changed or released.
  s.Format("[%s][%s]", static_cast<const char*>(s), static_cast<const char*>(s));
  EXPECT_EQ(s, "[abc][abc]");
  s.AppendFormat("%d", 5);
  EXPECT_EQ(s, "[abc][abc]5");
}

struct FindCase {
  const char* text;
  const char* sub;
  int start;
  int expected;
};

class CStringFind : public ::testing::TestWithParam<FindCase> {};

TEST_P(CStringFind, SubstringFromStart) {
  const FindCase& c = GetParam();
  EXPECT_EQ(CString(c.text).Find(c.sub, c.start), c.expected);
  // A search text of exactly one character is also tried through the overload that takes a char;
  // both must agree.
  if (c.sub[0] && !c.sub[1]) {
    EXPECT_EQ(CString(c.text).Find(c.sub[0], c.start), c.expected);
  }
}

// A start of -1 counts as 0, and a start at the length, 5 for "hello", finds nothing. An empty
// search text is found at the start itself.
INSTANTIATE_TEST_SUITE_P(EdgeCases, CStringFind,
                         ::testing::Values(FindCase{"hello", "l", 0, 2}, FindCase{"hello", "l", 3, 3},
                                           FindCase{"hello", "l", 4, -1}, FindCase{"hello", "o", 4, 4},
                                           FindCase{"hello", "o", 5, -1}, FindCase{"hello", "h", -1, -1},
                                           FindCase{"hello", "lo", 0, 3}, FindCase{"hello", "xyz", 0, -1},
                                           FindCase{"", "a", 0, -1}, FindCase{"abc", "", 1, 1},
                                           FindCase{"abc", "abcd", 0, -1}));

struct MidCase {
  int first;
  int count;
  const char* expected;
};

class CStringMid : public ::testing::TestWithParam<MidCase> {};

TEST_P(CStringMid, ClampsToTheText) {
  const MidCase& c = GetParam();
  EXPECT_EQ(CString("abcdef").Mid(c.first, c.count), c.expected);
}

// A negative first becomes 0 without shortening the count, so (-2, 3) gives "abc" and not "a". A
// first at or beyond the end gives an empty string, as does a negative count.
INSTANTIATE_TEST_SUITE_P(EdgeCases, CStringMid,
                         ::testing::Values(MidCase{0, 3, "abc"}, MidCase{2, 2, "cd"}, MidCase{4, 10, "ef"},
                                           MidCase{6, 1, ""}, MidCase{9, 1, ""}, MidCase{-2, 3, "abc"},
                                           MidCase{1, -1, ""}, MidCase{0, 6, "abcdef"}));

TEST(CString, LeftRightMidClamp) {
  const CString s("abcdef");
  EXPECT_EQ(s.Left(-1), "");
  EXPECT_EQ(s.Left(99), "abcdef");
  EXPECT_EQ(s.Right(2), "ef");
  EXPECT_EQ(s.Right(99), "abcdef");
  EXPECT_EQ(s.Mid(3), "def");
}

TEST(CString, EditingInPlace) {
  CString s("  Hello, World \t");
  s.TrimRight();
  s.TrimLeft();
  EXPECT_EQ(s, "Hello, World");
  EXPECT_EQ(s.Replace("o", "0"), 2);
  EXPECT_EQ(s, "Hell0, W0rld");
  // Two in "Hell0" and one in "W0rld"; an empty replacement deletes them.
  EXPECT_EQ(s.Replace("l", ""), 3);
  EXPECT_EQ(s, "He0, W0rd");
  EXPECT_EQ(s.Replace('0', 'o'), 2);
  s.MakeUpper();
  EXPECT_EQ(s, "HEO, WORD");
  s.MakeLower();
  EXPECT_EQ(s, "heo, word");
  CString x("xxabcxx");
  x.TrimLeft('x');
  x.TrimRight("x");
  EXPECT_EQ(x, "abc");
  // After the first pair only one "a" is left, so there is a single replacement.
  EXPECT_EQ(CString("aaa").Replace("aa", "b"), 1);  // non-overlapping, left to right
}

TEST(CString, CompareAndJoin) {
  CString a("Apple");
  EXPECT_EQ(a.Compare("Apple"), 0);
  EXPECT_LT(a.Compare("Banana"), 0);
  EXPECT_EQ(a.CompareNoCase("aPPLE"), 0);
  EXPECT_GT(a.Compare(nullptr), 0);  // null compares as empty
  EXPECT_TRUE(a == "Apple");
  EXPECT_TRUE("Apple" == a);
  EXPECT_TRUE(a != CString("apple"));
  CString b = a + ' ' + "pie" + CString("!");
  EXPECT_EQ(b, "Apple pie!");
  b += b;  // joining itself
  EXPECT_EQ(b, "Apple pie!Apple pie!");
}

TEST(CString, BufferAccess) {
  CString s("abc");
  char* buffer = s.GetBuffer(10);
  // 11 is the 10 characters asked for plus the terminator.
  std::snprintf(buffer, 11, "%s", "0123456");
  // Without an argument the new length is found from the terminator, here 7.
  s.ReleaseBuffer();
  EXPECT_EQ(s.GetLength(), 7);
  EXPECT_EQ(s, "0123456");
  // Asking for 0 does not cut the text, so the first three characters are still there for
  // ReleaseBuffer(3) to keep.
  s.GetBuffer(0);
  s.ReleaseBuffer(3);
  EXPECT_EQ(s, "012");
  const char* p = s;
  EXPECT_STREQ(p, "012");  // the pointer holds until the next change
}

TEST(CString, IndexOutOfRangeThrows) {
  CString s("ab");
  EXPECT_EQ(s[1], 'b');
  s.SetAt(0, 'z');
  EXPECT_EQ(s, "zb");
  // Index 2 equals the length: the terminator is not reachable as a character.
  EXPECT_THROW(s.GetAt(2), std::out_of_range);
  EXPECT_THROW(s.GetAt(-1), std::out_of_range);
  EXPECT_THROW(s.SetAt(2, 'x'), std::out_of_range);
  EXPECT_EQ(s, "zb");
}

TEST(CString, NullAndCountedConstruction) {
  EXPECT_TRUE(CString(static_cast<const char*>(nullptr)).IsEmpty());
  EXPECT_EQ(CString("abcdef", 3), "abc");
  // The count is an upper limit; copying stops at the terminator.
  EXPECT_EQ(CString("ab", 10), "ab");
  EXPECT_EQ(CString('-', 4), "----");
}

}  // namespace
