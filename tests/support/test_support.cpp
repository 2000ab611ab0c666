#include "test_support.h"

#include <cstdlib>
#include <cstring>

#include "vantor/platform.h"

namespace vt::test {

std::filesystem::path ScratchDir() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "global";
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  const char* base = std::getenv("VANTOR_TEST_OUTPUT");
  std::filesystem::path root = base && *base ? base : std::filesystem::temp_directory_path() / "vantor-tests";
  std::filesystem::path dir = root / name;
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir);
  return dir;
}

void HeadlessTest::SetUp() {
  registryDir = ScratchDir() / "registry";
  std::filesystem::create_directories(registryDir);
  setenv("VANTOR_REGISTRY_DIR", registryDir.c_str(), 1);
  ResetPlatform();
  ASSERT_TRUE(SelectDriver("headless"));
  UseVirtualClock(true);
  SetVirtualTime(0);
}

void HeadlessTest::TearDown() { ResetPlatform(); }

bool CiRun() {
  const char* ci = std::getenv("CI");
  return ci && std::strcmp(ci, "true") == 0;
}

bool RequireDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

}  // namespace vt::test
