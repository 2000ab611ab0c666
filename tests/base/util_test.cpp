/*
 * Covers the free helper functions: tolerant comparison, rounding, random numbers, path handling,
 * message numbers and the mouse cursor. Most are checked by tables of inputs and results or by
 * repeated calls. The cursor tests need a fixture because they depend on a display counter that
 * outlives each call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "test_support.h"
#include "vantor/mvmath.h"
#include "vantor/mvmessages.h"
#include "vantor/mvmouse.h"
#include "vantor/mvpaths.h"

namespace {

TEST(Functions, FcompAndRound) {
  struct FcompCase {
    double a, b, eps;
    int result;
  };
  // Values no further apart than eps compare as equal, and the limit itself counts: -1 and 1 with
  // eps 2 give 0. Otherwise the sign tells which is larger.
  const FcompCase fcomps[] = {
      {1.0, 1.0, 0.0, 0},    {1.0, 1.005, 0.01, 0}, {1.0, 1.02, 0.01, -1},
      {2.0, 1.0, 0.5, 1},    {-1.0, 1.0, 2.0, 0},   {6.28, 0.0, 0.01, 1},
  };
  for (const FcompCase& c : fcomps) EXPECT_EQ(fcomp(c.a, c.b, c.eps), c.result) << c.a << " " << c.b;

  struct RoundCase {
    double x;
    int result;
  };
  // Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3.
  const RoundCase rounds[] = {{2.5, 3}, {-2.5, -3}, {2.49, 2}, {-0.4, 0}, {0.5, 1}, {179.999, 180}};
  for (const RoundCase& c : rounds) EXPECT_EQ(static_cast<int>(round(c.x)), c.result) << c.x;
}

TEST(Functions, RandomProbIsInTheHalfOpenUnitIntervalAndRepeatable) {
  SeedRandomProb(1234);
  std::vector<double> first;
  double sum = 0;
  for (int i = 0; i < 10000; ++i) {
    const double p = RandomProb();
    ASSERT_GE(p, 0.0);
    ASSERT_LT(p, 1.0);
    sum += p;
    if (i < 5) first.push_back(p);
  }
  // The mean of 10000 uniform values has a standard error of about 0.003, so 0.02 leaves wide
  // room; the fixed seed also keeps the result the same on each run.
  EXPECT_NEAR(sum / 10000, 0.5, 0.02);
  SeedRandomProb(1234);
  for (double p : first) EXPECT_EQ(RandomProb(), p);
}

TEST(Functions, PathTables) {
  struct Case {
    const char* path;
    bool relative;
    const char* directory;
  };
  // A drive letter makes a path absolute even without a separator, but "C:x" has no directory part
  // because only a slash or backslash ends one. "1:x" is relative, since a digit is no drive
  // letter.
  const Case cases[] = {
      {"", true, ""},
      {"pic.bmp", true, ""},
      {"Pictures\\pic.bmp", true, "Pictures\\"},
      {"a/b\\c.txt", true, "a/b\\"},
      {"\\abs\\x", false, "\\abs\\"},
      {"/abs/x", false, "/abs/"},
      {"C:x", false, ""},
      {"C:\\games\\bin\\game.exe", false, "C:\\games\\bin\\"},
      {"d:/x/", false, "d:/x/"},
      {"1:x", true, ""},
      {".\\x", true, ".\\"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsRelativePath(c.path), c.relative) << c.path;
    EXPECT_EQ(ExtractDirectory(c.path), c.directory) << c.path;
  }
  EXPECT_TRUE(IsRelativePath(nullptr));
  EXPECT_EQ(ExtractDirectory(nullptr), "");
}

TEST(Functions, MakeDirectoryCreatesParentsAndAcceptsExisting) {
  const std::filesystem::path dir = vt::test::ScratchDir();
  const std::string nested = (dir / "a").string() + "\\b\\c";  // both separators
  EXPECT_TRUE(MakeDirectory(nested.c_str()));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "a" / "b" / "c"));
  EXPECT_TRUE(MakeDirectory(nested.c_str()));

  std::ofstream(dir / "file") << "x";
  // A plain file in the way is a failure, whether it is the target or one of its parents.
  EXPECT_FALSE(MakeDirectory((dir / "file").c_str()));
  EXPECT_FALSE(MakeDirectory((dir / "file" / "sub").c_str()));
  EXPECT_FALSE(MakeDirectory(""));
  EXPECT_FALSE(MakeDirectory(nullptr));
}

TEST(Functions, ModuleFileNameIsTheExecutable) {
  const MvString name = GetModuleFileNameA(static_cast<HINSTANCE>(nullptr));
  // This ties the test to the name of its executable; renaming the build target means changing it
  // here.
  EXPECT_EQ(std::filesystem::path(std::string(name)).filename(), "test_base");
  EXPECT_TRUE(std::filesystem::exists(std::string(name)));
}

TEST(Functions, UniqueAppMessagesAreNewAndInRange) {
  std::set<UINT> seen;
  for (int i = 0; i < 50; ++i) {
    const UINT id = GetUniqueWMAppMessageID();
    EXPECT_GE(id, WM_APP);
    // 0xBFFF is the last number of the range Windows reserves for application messages from WM_APP
    // on.
    EXPECT_LE(id, 0xBFFFu);
    EXPECT_TRUE(seen.insert(id).second) << id;
  }
}

class ShowMouseTest : public vt::test::HeadlessTest {
 protected:
  // The display counter, read without changing it.
  static int Counter() {
    // ShowCursor returns the counter after the change, so one step down and one up yields the
    // original value.
    ShowCursor(FALSE);
    return ShowCursor(TRUE);
  }
  static void SetCounter(int target) {
    while (Counter() < target) ShowCursor(TRUE);
    while (Counter() > target) ShowCursor(FALSE);
  }
};

TEST_F(ShowMouseTest, ReachesTheWantedStateFromAnyCounter) {
  for (int start : {-3, -1, 0, 2}) {
    SetCounter(start);
    ShowMouse(true);
    // The cursor shows from 0 upwards. Showing lifts -3 just to 0 and leaves 2 alone; a second
    // call must not raise it further.
    EXPECT_EQ(Counter(), start >= 0 ? start : 0) << start;
    ShowMouse(true);
    EXPECT_EQ(Counter(), start >= 0 ? start : 0) << start << " (twice)";

    SetCounter(start);
    ShowMouse(false);
    // Hiding stops at -1, the first hidden value: 2 drops to -1, while -3 stays.
    EXPECT_EQ(Counter(), start < 0 ? start : -1) << start;
    ShowMouse(false);
    EXPECT_EQ(Counter(), start < 0 ? start : -1) << start << " (twice)";
  }
}

}  // namespace
