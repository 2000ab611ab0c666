// Shared test helpers: every test starts on a fresh headless desktop with the virtual clock and
// its own registry folder, so that no test sees another's windows, time or settings.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace vt::test {

// A folder of its own for the running test, emptied at the start.
std::filesystem::path ScratchDir();

// Fixture: headless driver, virtual clock at 0, registry hives in a scratch folder.
class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::filesystem::path registryDir;
};

// For window tests: true when an X display is there. Without one the test is skipped with the
// reason, or fails when CI=true, so that CI never passes it unseen.
bool RequireDisplay();

}  // namespace vt::test

#define VT_REQUIRE_DISPLAY()                                                            \
  do {                                                                                  \
    if (!::vt::test::RequireDisplay()) {                                                \
      if (::vt::test::CiRun()) FAIL() << "no X display, but CI=true requires one";      \
      GTEST_SKIP() << "no X display (DISPLAY is not set or cannot be opened)";          \
    }                                                                                   \
  } while (0)

namespace vt::test {
bool CiRun();
}
