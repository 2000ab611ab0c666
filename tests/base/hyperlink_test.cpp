/*
 * Checks that opening an address starts the opener program with the right argument and returns a
 * signal to wait on. The fixture writes a small shell script and names it in VANTOR_URL_OPENER;
 * the script records its arguments in files. A test must wait for the signal before it reads those
 * files.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "test_support.h"
#include "vantor/mvsignal.h"

namespace {

// A fake opener: a script that writes how many arguments it got and the first one.
class GotoURLTest : public vt::test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    dir = vt::test::ScratchDir();
    opener = dir / "opener.sh";
    std::ofstream script(opener);
    script << "#!/bin/sh\n"
           << "printf '%s' \"$#\" > '" << (dir / "count").string() << "'\n"
           << "printf '%s' \"$1\" > '" << (dir / "arg").string() << "'\n";
    // The script must be flushed and closed before it is run; Linux refuses to execute a file that
    // is still open for writing.
    script.close();
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    setenv("VANTOR_URL_OPENER", opener.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("VANTOR_URL_OPENER");
    HeadlessTest::TearDown();
  }
  std::filesystem::path dir;
  std::filesystem::path opener;
};

TEST_F(GotoURLTest, PassesTheAddressAsOneUnchangedArgument) {
  // Spaces, quotes, a pipe and a command substitution would split or change the address if a shell
  // parsed it on the way.
  const std::string url =
      "http://example.invalid/a b?x=1&y=$(touch pwned);rm -rf \"q\" 'z' | `id` > out\\n*";
  MvSignal signal = CHyperLink::GotoURL(url.c_str(), SW_SHOW);
  ASSERT_FALSE(signal.IsEmpty());
  EXPECT_NE(signal.Wait(INFINITE), 0);
  EXPECT_NE(signal.Wait(0), 0);  // stays set
  EXPECT_EQ(vt::test::ReadFile(dir / "count"), "1");
  EXPECT_EQ(vt::test::ReadFile(dir / "arg"), url);
}

TEST_F(GotoURLTest, CopiesShareTheSignal) {
  MvSignal first = CHyperLink::GotoURL("http://example.invalid/", SW_SHOW);
  MvSignal copy = first;
  // Resetting one copy empties only that object; the other can still be waited on.
  first.Reset();
  EXPECT_TRUE(first.IsEmpty());
  EXPECT_EQ(first.Wait(0), 0);
  ASSERT_FALSE(copy.IsEmpty());
  EXPECT_NE(copy.Wait(INFINITE), 0);
}

TEST_F(GotoURLTest, NothingToOpenGivesAnEmptySignal) {
  EXPECT_TRUE(CHyperLink::GotoURL("", SW_SHOW).IsEmpty());
  EXPECT_TRUE(CHyperLink::GotoURL(nullptr, SW_SHOW).IsEmpty());
  // An opener that cannot be started gives an empty signal, just as a missing address does.
  setenv("VANTOR_URL_OPENER", (dir / "no-such-opener").c_str(), 1);
  EXPECT_TRUE(CHyperLink::GotoURL("http://example.invalid/", SW_SHOW).IsEmpty());
  EXPECT_TRUE(MvSignal().IsEmpty());
  EXPECT_EQ(MvSignal().Wait(0), 0);
}

}  // namespace
