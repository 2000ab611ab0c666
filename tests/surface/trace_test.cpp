// The trace file: "%8d-%s" entries on the virtual clock, nothing at all while safe logging is off.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "surface_fixture.h"
#include "vantor/kernel_internal.h"
#include "vantor/platform.h"
#include "vantor/trace.h"
#include "vantor/trace_state.h"

namespace {

using TraceTest = SurfaceTest;

TEST_F(TraceTest, EntriesCarryTheMillisecondsSinceThePreviousOne) {
  vt::AdvanceClock(1000);  // the first entry counts from itself, not from the start
  VANTOR::Log("a\n");
  vt::AdvanceClock(250);
  VANTOR::DebugTrace("%s=%d\n", "b", 7);
  VANTOR::Log("++++ banner ++++");  // no line break: the next entry runs on
  // Eight digits fill the %8d column, so this entry starts with no padding, right after the banner
  // that had no line break.
  vt::AdvanceClock(12345678);
  VANTOR::Log("c\n");
  EXPECT_EQ(Trace(),
            "       0-a\n"
            "     250-b=7\n"
            "       0-++++ banner ++++"
            "12345678-c\n");
}

TEST_F(TraceTest, WhileOffNothingIsWrittenAndNoFolderMade) {
  VANTOR::EnableSafeLogging(false);
  VANTOR::Log("a\n");
  VANTOR::DebugTrace("%s\n", "b");
  MvSurface undefined;
  // Hiding an undefined surface logs a warning, so this checks that the library's own messages are
  // held back too.
  undefined.Hide();
  EXPECT_FALSE(std::filesystem::exists(traceDir / "Log"));

  VANTOR::EnableSafeLogging(true);
  VANTOR::Log("on\n");
  EXPECT_EQ(Trace(), "       0-on\n");
}

TEST_F(TraceTest, TheTraceFolderIsMadeOnceAndAnExistingFileIsAppendedTo) {
  std::filesystem::create_directories(traceDir / "Log");
  { std::FILE* f = std::fopen((traceDir / "Log" / "trace.log").c_str(), "w"); std::fputs("old\n", f); std::fclose(f); }
  // The file already holds a line, so it must be opened to append, and that line does not count as
  // a previous entry: the time is 0.
  VANTOR::Log("new\n");
  EXPECT_EQ(Trace(), "old\n       0-new\n");
}

TEST_F(TraceTest, WithoutAFolderGivenTheTraceGoesBesideTheProgram) {
  VANTOR::Trace().traceDirectory = "";
  const std::filesystem::path file = std::filesystem::path(vt::ExecutablePath()).parent_path() / "Log" / "trace.log";
  // This file lies outside the scratch folder and may hold lines from earlier runs; the process id
  // marks this run's line, and just the end of the file is compared.
  const std::string text = "beside the program " + std::to_string(::getpid()) + "\n";
  VANTOR::Log(text.c_str());
  std::ifstream in(file);
  std::stringstream all;
  all << in.rdbuf();
  EXPECT_THAT(all.str(), ::testing::EndsWith("-" + text));
}

TEST(DebugModeTest, SetsAndClearsBits) {
  // 3 sets bits 0 and 1, and clearing 1 leaves 2. The last call clears every bit, so no mode
  // carries over into other tests.
  VANTOR::SetDebugMode(3, true);
  VANTOR::SetDebugMode(1, false);
  EXPECT_EQ(VANTOR::DebugMode(), 2u);
  VANTOR::SetDebugMode(0xFFFFFFFF, false);
  EXPECT_EQ(VANTOR::DebugMode(), 0u);
}

}  // namespace
