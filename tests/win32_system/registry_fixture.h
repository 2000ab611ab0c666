// The registry tests' fixture and helpers: each test starts with an empty registry folder of its
// own in its scratch folder, and the registry as a fresh process sees it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "test_support.h"
#include "vantor/registry.h"
#include "vantor/win32.h"

inline void WriteAll(const std::filesystem::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// The names in folder, sorted.
inline std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    names.push_back(entry.path().filename());
  }
  std::sort(names.begin(), names.end());
  return names;
}

inline LONG SetDword(HKEY key, const char* name, DWORD value) {
  return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

class RegistryFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { MoveToFolder(vt::test::ScratchDir() / "registry"); }
  void TearDown() override { vt::registry::Reset(); }

  // The registry keeps its hives in path from now on, read anew; path is not made, so that a
  // test can see whether the registry makes it.
  static void UseFolder(const std::filesystem::path& path) {
    setenv("VANTOR_REGISTRY_DIR", path.c_str(), 1);
    vt::registry::Reset();
  }
  // Makes path and uses it as the test's folder and the registry's.
  void MoveToFolder(const std::filesystem::path& path) {
    folder = path;
    std::filesystem::create_directories(folder);
    UseFolder(folder);
  }
  // The current user's hive in the registry's folder.
  static std::filesystem::path HiveFile() { return vt::registry::HiveFile(HKEY_CURRENT_USER); }

  std::filesystem::path folder;
};
