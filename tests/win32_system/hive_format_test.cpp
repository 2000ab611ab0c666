// The hive text form: both written forms read as one tree, damage keeps what precedes it, and
// neither depth nor size costs more than the text's own length.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hive_format.h"
#include "large_hives.h"
#include "test_support.h"

namespace {

using vt::registry_detail::Key;
using vt::registry_detail::kMaxDepth;
using vt::registry_detail::kMaxHiveBytes;
using vt::registry_detail::Parse;
using vt::registry_detail::Serialize;

// A hive in the written form around the given key and value lines.
std::string Hive(const std::string& body) { return "VANTOR-REGISTRY 2\n" + body + "end\n"; }
const std::string kNothing = Hive("key 0\n");  // the empty tree

std::size_t DepthOf(const Key& root) {
  std::size_t deepest = 0;
  std::vector<std::pair<const Key*, std::size_t>> pending{{&root, 0}};
  while (!pending.empty()) {
    const auto [key, depth] = pending.back();
    pending.pop_back();
    deepest = std::max(deepest, depth);
    for (const Key& subkey : key->subkeys) pending.emplace_back(&subkey, depth + 1);
  }
  return deepest;
}

// Key lines of the first form: one key, depth levels deep.
std::string FirstFormChain(std::size_t depth) {
  std::string line = "key";
  for (std::size_t i = 0; i < depth; ++i) line += " \"k\"";
  return "VANTOR-REGISTRY 1\nkey\n" + line + "\nend\n";
}

std::string WrittenFormChain(std::size_t depth) {
  std::string body = "key 0\n";
  for (std::size_t i = 1; i <= depth; ++i) body += "key " + std::to_string(i) + " \"k\"\n";
  return Hive(body);
}

const std::string kGameHive = Hive(
    "key 0\n"
    "value \"Top\" dword 7\n"
    "key 1 \"Software\"\n"
    "key 2 \"Game\"\n"
    "value \"Name\" sz \"Player \\\"One\\\"\"\n"
    "value \"Count\" dword 42\n"
    "value \"Blob\" binary \"00ff\"\n"
    "value \"Other\" type 7 \"6100\"\n"
    "key 3 \"Saves\"\n"
    "key 1 \"System\"\n");

TEST(HiveFormat, BothFormsReadAsOneTree) {
  const std::string firstForm =
      "VANTOR-REGISTRY 1\n"
      "key\n"
      "value \"Top\" dword 7\n"
      "key \"Software\"\n"
      "key \"Software\" \"Game\"\n"
      "value \"Name\" sz \"Player \\\"One\\\"\"\n"
      "value \"Count\" dword 42\n"
      "value \"Blob\" binary \"00ff\"\n"
      "value \"Other\" type 7 \"6100\"\n"
      "key \"Software\" \"Game\" \"Saves\"\n"
      "key \"System\"\n"
      "end\n";
  for (const std::string& text : {firstForm, kGameHive}) {
    const auto read = Parse(text);
    EXPECT_TRUE(read.complete) << read.line << ": " << read.problem;
    EXPECT_EQ(Serialize(read.root), kGameHive);  // and it is written in the second form
  }
}

TEST(HiveFormat, DamageKeepsWhatPrecedesIt) {
  const std::string& good = kGameHive;
  const auto upTo = [&](const std::string& marker) {
    return good.substr(0, good.find(marker) + marker.size());
  };
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    return text.replace(text.find(from), from.size(), to);
  };
  std::string crlf;
  for (const char c : good) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const std::string beforeName = "key 0\nvalue \"Top\" dword 7\nkey 1 \"Software\"\nkey 2 \"Game\"\n";
  const std::string withName = beforeName + "value \"Name\" sz \"Player \\\"One\\\"\"\n";
  const std::string everything = good.substr(18, good.size() - 18 - 4);
  struct Case {
    const char* what;
    std::string text;
    std::string kept;  // the tree as written
    std::size_t line;  // of the damage; 0 for none
  };
  const std::vector<Case> cases = {
      {"whole", good, good, 0},
      {"the final newline lost", good.substr(0, good.size() - 1), good, 0},
      {"lines ended by CR LF", crlf, good, 0},
      {"the end line lost", good.substr(0, good.size() - 4), good, 12},
      {"text after the end line", good + "key 1 \"Extra\"\n", good, 13},
      {"cut inside a string", upTo("sz \"Play"), Hive(beforeName), 6},
      {"cut inside a number", upTo("dword 4"), Hive(withName), 7},
      {"a bad escape", replaced("Player", "Pl\\qayer"), Hive(beforeName), 6},
      {"a key below no parent", replaced("key 3 \"Saves\"", "key 4 \"Saves\""),
       Hive(withName +
            "value \"Count\" dword 42\nvalue \"Blob\" binary \"00ff\"\nvalue \"Other\" type 7 \"6100\"\n"),
       10},
      {"a second root", replaced("key 1 \"System\"", "key 0"),
       Hive(everything.substr(0, everything.find("key 1 \"System\""))), 11},
      {"first form cut short", "VANTOR-REGISTRY 1\nkey \"Software\"\nvalue \"A\" dword 1\nvalue \"B\" sz \"x",
       Hive("key 0\nkey 1 \"Software\"\nvalue \"A\" dword 1\n"), 4},
      {"no header", good.substr(18), kNothing, 1},
      {"an unknown form", "VANTOR-REGISTRY 3\n" + good.substr(18), kNothing, 1},
      {"empty", "", kNothing, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto read = Parse(c.text);
    EXPECT_EQ(read.complete, c.line == 0);
    EXPECT_EQ(read.line, c.line) << read.problem;
    EXPECT_EQ(Serialize(read.root), c.kept);
  }
}

TEST(HiveFormat, NamesakesAreMerged) {
  // Only a hand-edited file has them: keys keep their first spelling and gather what their
  // namesakes hold; a value keeps its first place and its last data.
  const auto read = Parse(
      "VANTOR-REGISTRY 1\n"
      "key \"b\"\n"
      "value \"x\" dword 1\n"
      "key \"A\"\n"
      "key \"B\"\n"
      "value \"y\" dword 2\n"
      "value \"X\" dword 3\n"
      "key \"B\" \"child\"\n"
      "key \"a\" \"z\"\n"
      "end\n");
  EXPECT_TRUE(read.complete);
  EXPECT_EQ(Serialize(read.root), Hive("key 0\n"
                                       "key 1 \"A\"\n"
                                       "key 2 \"z\"\n"
                                       "key 1 \"b\"\n"
                                       "value \"x\" dword 3\n"
                                       "value \"y\" dword 2\n"
                                       "key 2 \"child\"\n"));
}

TEST(HiveFormat, DepthIsBounded) {
  struct Case {
    const char* what;
    std::string text;
    std::size_t depth;  // of what is read
    std::size_t line;   // of the damage; 0 for none
  };
  const std::vector<Case> cases = {
      {"first form at the bound", FirstFormChain(kMaxDepth), kMaxDepth, 0},
      {"first form past it", FirstFormChain(kMaxDepth + 1), 0, 3},
      {"first form 100000 deep", FirstFormChain(100000), 0, 3},
      {"written form at the bound", WrittenFormChain(kMaxDepth), kMaxDepth, 0},
      {"written form past it", WrittenFormChain(kMaxDepth + 1), kMaxDepth, kMaxDepth + 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto read = Parse(c.text);
    EXPECT_EQ(read.line, c.line) << read.problem;
    EXPECT_EQ(DepthOf(read.root), c.depth);
  }
}

TEST(HiveFormat, SizeIsBounded) {
  const std::string head = "VANTOR-REGISTRY 2\nkey 0\nvalue \"pad\" sz \"";
  const std::string tail = "\"\nend\n";
  const std::string largest = head + std::string(kMaxHiveBytes - head.size() - tail.size(), 'x') + tail;
  ASSERT_EQ(largest.size(), kMaxHiveBytes);
  EXPECT_TRUE(Parse(largest).complete);

  const auto read = Parse(head + std::string(kMaxHiveBytes - head.size() - tail.size() + 1, 'x') + tail);
  EXPECT_EQ(read.line, 1u);  // refused before a line is read
  EXPECT_EQ(Serialize(read.root), kNothing);
}

// Copying, writing and destroying a tree walk it without recursion, and its text grows with the
// number of keys, not with their depth squared. Far deeper than a hive may be, as only a tree
// built in memory can be; a fault shows as a crash (stack overflow) or a runaway in the child.
TEST(HiveFormat, DeepTreesCostNoStack) {
  const vt::test::ChildEnd end = vt::test::RunInChild([] {
    constexpr std::size_t kDepth = 200000;
    Key root;
    Key* key = &root;
    for (std::size_t i = 0; i < kDepth; ++i) key = &key->AddSubkey("k");
    const Key copy = root;
    const std::string text = Serialize(copy);
    return DepthOf(copy) == kDepth && text.size() < 16 * kDepth ? 0 : 1;
  });
  EXPECT_TRUE(end.Succeeded()) << end.Describe();
}

// 5 MB hives of many values in one key, and of many subkeys in reverse order, read in a small
// fraction of the generous CPU ceiling (a reader that searches per value or inserts per subkey
// takes minutes).
TEST(HiveFormat, ReadingGrowsWithTheTextNotItsSquare) {
  const vt::test::ChildEnd end = vt::test::RunInChild(
      [] {
        const auto manyValues = Parse(vt::test::ManyValuesHive());
        const auto manySubkeys = Parse(vt::test::ManySubkeysReversedHive());
        const auto& first = manySubkeys.root.subkeys.at(0).subkeys;
        return manyValues.complete && manyValues.root.subkeys.at(0).values.size() == 160000 &&
                       manySubkeys.complete && first.size() == 200000 && first.front().name == "k000000" &&
                       first.back().name == "k199999"
                   ? 0
                   : 1;
      },
      30);
  EXPECT_TRUE(end.Succeeded()) << end.Describe();
}

}  // namespace
