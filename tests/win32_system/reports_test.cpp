// Reports: Warn keeps its line and hands it, prefixed, to the program's sink and never to the
// terminal; TellUser writes its line to the terminal and to nothing else.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "test_support.h"
#include "vantor/platform.h"

namespace {

std::vector<std::string> g_lines;
void Keep(const char* line) { g_lines.emplace_back(line); }

TEST(Reports, WarnReachesTheSinkPrefixedOrIsOnlyKept) {
  g_lines.clear();
  testing::internal::CaptureStderr();
  const vt::ReportSink before = vt::SetReportSink(nullptr);
  vt::Warn("cannot save %s (%d)", "a.png", 5);
  EXPECT_EQ(vt::LastWarning(), "cannot save a.png (5)");
  EXPECT_EQ(vt::SetReportSink(Keep), nullptr);
  const std::string longLine(5000, 'x');  // longer than any buffer on the stack would be
  vt::Warn("%s", longLine.c_str());
  EXPECT_EQ(vt::SetReportSink(before), &Keep);
  EXPECT_EQ(vt::LastWarning(), longLine);
  EXPECT_EQ(g_lines, std::vector<std::string>{"WARNING: " + longLine});
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(Reports, TellUserWritesOneLineToTheTerminalOnly) {
  vt::test::ReportCatcher reports;
  vt::Warn("earlier");
  testing::internal::CaptureStderr();
  vt::TellUser("%s: cannot start (%d)", "game", 3);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "game: cannot start (3)\n");
  EXPECT_EQ(vt::LastWarning(), "earlier");
  EXPECT_EQ(reports.Lines(), std::vector<std::string>{"WARNING: earlier"});
}

// Sets an environment variable (null: unsets it) until the end of the scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* was = std::getenv(name)) was_ = was;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { was_ ? setenv(name_, was_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> was_;
};

TEST(Reports, ADriverThatCannotBeHadSaysWhy) {
  vt::ResetPlatform();
  ASSERT_TRUE(vt::SelectDriver("headless"));
  SetLastError(0);
  EXPECT_FALSE(vt::SelectDriver("nonsense"));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
  EXPECT_STREQ(vt::DriverName(), "headless");

  // Chosen from the environment, a bad name is reported and another driver is taken.
  ScopedEnv driver("VANTOR_DRIVER", "nonsense");
  ScopedEnv display("DISPLAY", nullptr);
  vt::ResetPlatform();
  vt::test::ReportCatcher reports;
  EXPECT_STREQ(vt::DriverName(), "headless");
  const std::string said = "WARNING: VANTOR_DRIVER=nonsense names no driver (headless, sdl); choosing one";
  EXPECT_EQ(reports.Lines(), std::vector<std::string>{said});
  vt::ResetPlatform();
}

}  // namespace
