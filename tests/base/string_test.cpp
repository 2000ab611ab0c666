/*
 * Checks the string helpers: comparison without case, cutting tokens off either end, upper-casing
 * and appending a suffix. Except for equi, these work in place, so the tests look at the text left
 * behind as well as at any result. strtok keeps no hidden state: the remaining text is the string
 * itself, and calling again continues from there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vantor/mvstring.h"

namespace {

TEST(MvStringEqui, IgnoresCaseOnly) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  // A null argument compares like an empty string: equal to "" but not to "a".
  const Case cases[] = {
      {"Video", "video", true}, {"VIDEO", "video", true}, {"", "", true},
      {"", nullptr, true},      {"Video", "Vide", false}, {"Video", "Video ", false},
      {"a", nullptr, false},    {"Group1", "group1", true}, {"x-y", "X_Y", false},
  };
  for (const Case& c : cases) EXPECT_EQ(MvString(c.a).equi(c.b), c.equal) << c.a;
}

TEST(MvStringStrtok, TakesTokensFromTheFront) {
  struct Case {
    const char* text;
    const char* delimiters;
    std::vector<std::string> tokens;  // every call until the text is empty
  };
  const Case cases[] = {
      {"one two three", " ", {"one", "two", "three"}},
      {"  lead  and trail  ", " ", {"lead", "and", "trail", ""}},
      {"a\n\nb", "\n", {"a", "b"}},
      {"a,b;c", ",;", {"a", "b", "c"}},
      {"solo", " ", {"solo"}},
      {"", " ", {""}},
      {"   ", " ", {""}},
      {"no delimiters", "", {"no delimiters"}},
  };
  for (const Case& c : cases) {
    MvString text(c.text);
    std::vector<std::string> got;
    // The body runs at least once, so empty text yields one empty token. Trailing delimiters also
    // give a last empty token, since only one is removed with the token before. The limit of 10
    // ends the loop if a call consumes nothing.
    do {
      got.push_back(std::string(text.strtok(c.delimiters, MvString::FROM_FRONT)));
    } while (!text.IsEmpty() && got.size() < 10);
    EXPECT_EQ(got, c.tokens) << '"' << c.text << '"';
  }
}

TEST(MvStringStrtok, RemainderKeepsWhatFollowsTheDelimiter) {
  MvString text("a\n\nb\n");
  EXPECT_EQ(text.strtok("\n", 0), "a");
  // Only the one delimiter that ended the token is removed; the next call skips the leading one
  // that remains.
  EXPECT_EQ(text, "\nb\n");
  EXPECT_EQ(text.strtok("\n", 0), "b");
  EXPECT_EQ(text, "");
}

TEST(MvStringStrtok, FromTheBackAndUnknownDirection) {
  MvString text("C:\\games\\pic.bmp");
  EXPECT_EQ(text.strtok("\\", MvString::FROM_BACK), "pic.bmp");
  EXPECT_EQ(text, "C:\\games");
  EXPECT_EQ(text.strtok("\\", MvString::FROM_BACK), "games");
  EXPECT_EQ(text, "C:");

  MvString kept("a b");
  // 7 is neither direction, so nothing is cut and the result is empty.
  EXPECT_EQ(kept.strtok(" ", 7), "");
  EXPECT_EQ(kept, "a b");
}

TEST(MvStringToupper, ChangesLettersInPlace) {
  MvString text("Hello, World 42 \xe9");
  // The byte 0xE9 lies outside ASCII and must stay as it is.
  text.toupper();
  EXPECT_EQ(text, "HELLO, WORLD 42 \xe9");
}

TEST(MvStringTerminate, EndsInTheSuffixOnce) {
  struct Case {
    const char* text;
    const char* suffix;
    const char* result;
  };
  // Only a whole suffix counts as present: one backslash at the end does not satisfy a suffix of
  // two, so "x" ends up with three.
  const Case cases[] = {
      {"a", "\\", "a\\"},     {"a\\", "\\", "a\\"},  {"", "\\", "\\"},
      {"log", "\\\\", "log\\\\"}, {"x\\", "\\\\", "x\\\\\\"}, {"abc", "bc", "abc"},
      {"abc", "", "abc"},     {"abc", nullptr, "abc"},
  };
  for (const Case& c : cases) {
    MvString text(c.text);
    text.terminate(c.suffix);
    EXPECT_EQ(text, c.result) << c.text;
    text.terminate(c.suffix);
    EXPECT_EQ(text, c.result) << c.text << " (twice)";
  }
}

}  // namespace
