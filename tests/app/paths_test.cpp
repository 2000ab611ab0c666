// Picture, sound and log paths, web pages opened from the game, and the abort report.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app_fixture.h"
#include "vantor/headless.h"
#include "vantor/kernel_internal.h"
#include "vantor/kernel_state.h"

namespace {

using PathsTest = AppTest;

// A name counts as absolute when it starts with a drive, a backslash or a slash, and is then
// returned unchanged by both functions. Any other name, with or without a subfolder, goes below
// Pictures or Sounds under the root.
TEST_F(PathsTest, PicturesAndSoundsLieBelowTheRootUnlessAbsolute) {
  struct Case {
    const char* name;
    const char* picture;
    const char* sound;
  };
  const Case cases[] = {
      {"ship.bmp", "\\games\\mine\\Pictures\\ship.bmp", "\\games\\mine\\Sounds\\ship.bmp"},
      {"ships\\red.bmp", "\\games\\mine\\Pictures\\ships\\red.bmp", "\\games\\mine\\Sounds\\ships\\red.bmp"},
      {"C:\\art\\ship.bmp", "C:\\art\\ship.bmp", "C:\\art\\ship.bmp"},
      {"\\art\\ship.bmp", "\\art\\ship.bmp", "\\art\\ship.bmp"},
      {"/usr/share/art/ship.bmp", "/usr/share/art/ship.bmp", "/usr/share/art/ship.bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(game->GraphicsFilename(c.name), c.picture);
    EXPECT_EQ(game->SoundFilename(c.name), c.sound);
  }
}

// A missing or empty value gives the root itself, a relative one a folder below it, and an
// absolute one stands alone. A separator at the end is replaced by a single backslash, whichever
// kind it was: "/var/log/game/" becomes "/var/log/game\".
TEST_F(PathsTest, TheLogFolderComesFromLogDirAndEndsInOneSeparator) {
  struct Case {
    const char* value;  // null: no value
    const char* folder;
  };
  const Case cases[] = {
      {nullptr, "\\games\\mine\\"},
      {"", "\\games\\mine\\"},
      {"Logs", "\\games\\mine\\Logs\\"},
      {"Logs\\", "\\games\\mine\\Logs\\"},
      {"logs\\today", "\\games\\mine\\logs\\today\\"},
      {"\\var\\log", "\\var\\log\\"},
      {"\\var\\log\\", "\\var\\log\\"},
      {"D:\\logs", "D:\\logs\\"},
      {"/var/log/game", "/var/log/game\\"},
      {"/var/log/game/", "/var/log/game\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(no value)");
    if (c.value) {
      ASSERT_TRUE(game->Put("LogDir", c.value));
    } else {
      // Removes the value instead of storing an empty one, which is a case of its own.
      game->Delete("LogDir");
    }
    EXPECT_EQ(game->LogDirectory(), c.folder);
  }
}

// The desktop's opener replaced by a script that records the address it was given.
class GotoURLTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    dir = vt::test::ScratchDir() / "opener";
    std::filesystem::create_directories(dir);
    const std::filesystem::path opener = dir / "opener.sh";
    std::ofstream script(opener);
    // printf '%s' adds no newline, so the recorded file can be compared with the address as it is.
    script << "#!/bin/sh\nprintf '%s' \"$1\" > '" << Opened().string() << "'\n";
    // Closed before it is made executable and run: the text must be on disk, and Linux does not
    // execute a file still open for writing.
    script.close();
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    setenv("VANTOR_URL_OPENER", opener.c_str(), 1);
  }
  void TearDown() override {
    // The environment belongs to the whole process, so the override would otherwise reach the
    // tests that follow.
    unsetenv("VANTOR_URL_OPENER");
    AppTest::TearDown();
  }
  std::filesystem::path Opened() const { return dir / "opened"; }
  std::filesystem::path dir;
};

// An address without a query gets both src and ver, with the space in the game's name written as
// %20. One that already has a query gets only ver, joined with &. A mailto address is passed on
// unchanged, and an empty one opens nothing.
TEST_F(GotoURLTest, WebAddressesGetTheGameAndItsVersion) {
  struct Case {
    const char* url;
    const char* opened;  // null: nothing opened
  };
  const Case cases[] = {
      {"http://x/y", "http://x/y?src=My%20Game&ver=1.0"},
      {"http://x?a=1", "http://x?a=1&ver=1.0"},
      {"mailto:a", "mailto:a"},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // Without this, the file from the round before could pass for the result of this one.
    std::filesystem::remove(Opened());
    const bool opened = game->GotoURL(c.url, true);
    ASSERT_EQ(opened, c.opened != nullptr);
    if (!opened) {
      EXPECT_FALSE(std::filesystem::exists(Opened()));
      continue;
    }
    // The opener writes the file in its own process, so it is read only after that process has
    // ended.
    ASSERT_NE(game->BrowserSignal().Wait(INFINITE), 0);
    EXPECT_EQ(vt::test::ReadFile(Opened()), c.opened);
  }
}

TEST_F(GotoURLTest, OnlyAWaitedBrowserIsWatched) {
  ASSERT_TRUE(game->GotoURL("mailto:a", true));
  const MvSignal browser = game->BrowserSignal();
  ASSERT_FALSE(browser.IsEmpty());
  // Waiting first makes the outcome certain: a poll while the opener still runs would have no end
  // to notice.
  ASSERT_NE(browser.Wait(INFINITE), 0);
  game->PollBrowserReturn();
  EXPECT_TRUE(game->BrowserSignal().IsEmpty()) << "the browser's end was noticed";

  ASSERT_TRUE(game->GotoURL("mailto:b", false));
  EXPECT_TRUE(game->BrowserSignal().IsEmpty());
}

// The override names a file that does not exist, so starting it fails. GotoURL must then return
// false and leave no signal behind, even though waiting was asked for.
TEST_F(GotoURLTest, ABrowserThatDoesNotStartIsAFailure) {
  setenv("VANTOR_URL_OPENER", (dir / "no-such-opener").c_str(), 1);
  EXPECT_FALSE(game->GotoURL("http://x/y", true));
  EXPECT_TRUE(game->BrowserSignal().IsEmpty());
}

class AbortTest : public AppTest {
 protected:
  // The report as the warning box showed it.
  std::string Abort(const char* report) {
    MvString text = report;
    game->OnAbort(text);
    const auto& warnings = vt::headless::Warnings();
    // The newest warning is the one just shown. With no warning at all the empty string makes the
    // comparison fail instead of reading past an empty list.
    return warnings.empty() ? std::string() : warnings.back().second;
  }
};

TEST_F(AbortTest, TheReportNamesTheVideoDriverAndTheEngineVersion) {
  VANTOR::Kernel().engineVersion = "plane 2.0";
  const std::string adapter = VANTOR::DisplayAdapterName().c_str();
  // The cursor is hidden first, so the last check proves that OnAbort brings it back.
  ShowMouse(false);
  EXPECT_EQ(Abort("It broke.\n\n"), "It broke.\n\nVideo driver: " + adapter + "\nplane 2.0\n\n");
  EXPECT_TRUE(vt::headless::CursorVisible());
}

// The engine version is left as the fixture's kernel reset made it. An empty report adds no blank
// lines in front of the driver line.
TEST_F(AbortTest, AnUnknownEngineVersionIsSaidSo) {
  const std::string adapter = VANTOR::DisplayAdapterName().c_str();
  EXPECT_EQ(Abort(""), "Video driver: " + adapter + "\nEngine version unknown\n\n");
}

}  // namespace
