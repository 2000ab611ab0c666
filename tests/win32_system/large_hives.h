// Hives of about 5 MB in the first written form, which every reader of the registry reads: the
// hive format test checks that reading them grows with their length, the hive bench times it.
#pragma once

#include <cstdio>
#include <string>

namespace vt::test {

// 160,000 values in one key, "Software", each a short string.
inline std::string ManyValuesHive() {
  std::string text = "VANTOR-REGISTRY 1\nkey\nkey \"Software\"\n";
  char line[96];
  for (int i = 0; i < 160000; ++i) {
    std::snprintf(line, sizeof line, "value \"s%06d\" sz \"text %06d\"\n", i, i);
    text += line;
  }
  return text + "end\n";
}

// 200,000 subkeys of one key, "Software", in reverse order of their names.
inline std::string ManySubkeysReversedHive() {
  std::string text = "VANTOR-REGISTRY 1\nkey\nkey \"Software\"\n";
  char line[64];
  for (int i = 199999; i >= 0; --i) {
    std::snprintf(line, sizeof line, "key \"Software\" \"k%06d\"\n", i);
    text += line;
  }
  return text + "end\n";
}

}  // namespace vt::test
