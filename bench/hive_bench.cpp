// Reading large hive files through the registry calls: how long the first call that needs the hive
// takes, that is the reading and building of its tree. The hives are written in the first text
// form (full key paths), which every reader of the registry reads, so that old and new readers
// can be timed on the same bytes.
//
//   vantor_bench_hive [rounds]    (default 3; the median is reported)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "large_hives.h"
#include "vantor/registry.h"
#include "vantor/win32.h"

namespace {

using Clock = std::chrono::steady_clock;

// Seconds from a fresh start to the hive read; checks that it holds what was written.
double ReadOnce(bool values) {
  vt::registry::Reset();
  const auto start = Clock::now();
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key) != ERROR_SUCCESS) {
    std::fprintf(stderr, "the hive was not read\n");
    std::exit(1);
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  char name[32];
  DWORD size = sizeof name;
  const LONG last = values ? RegEnumValueA(key, 159999, name, &size, nullptr, nullptr, nullptr, nullptr)
                           : RegEnumKeyA(key, 199999, name, sizeof name);
  if (last != ERROR_SUCCESS) {
    std::fprintf(stderr, "the hive lost entries\n");
    std::exit(1);
  }
  RegCloseKey(key);
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vantor-hive-bench";
  std::filesystem::create_directories(folder);
  setenv("VANTOR_REGISTRY_DIR", folder.c_str(), 1);
  const std::string hive = vt::registry::HiveFile(HKEY_CURRENT_USER);

  struct Case {
    const char* name;
    std::string text;
    bool values;
  };
  const Case cases[] = {{"160000-values-one-key", vt::test::ManyValuesHive(), true},
                        {"200000-subkeys-reversed", vt::test::ManySubkeysReversedHive(), false}};
  for (const Case& c : cases) {
    std::ofstream(hive, std::ios::binary | std::ios::trunc) << c.text;
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) times.push_back(ReadOnce(c.values));
    std::sort(times.begin(), times.end());
    std::printf("%s: %.2f MB read in %.3f s (median of %d)\n", c.name, c.text.size() / 1e6,
                times[times.size() / 2], rounds);
  }
  vt::registry::Reset();
  std::filesystem::remove_all(folder);
  return 0;
}
