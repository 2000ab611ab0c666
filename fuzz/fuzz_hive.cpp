// Reading any bytes as a hive: a tree within the bounds, whole or cut at the first damage, never a
// crash, a leak or a runaway (libFuzzer's -timeout and -rss_limit_mb catch a reader whose cost
// grows faster than its input). What was read is written again, reads back whole, and is written
// the same way a second time; a copy of the tree writes the same text. No input size is skipped:
// size and depth are bounded by the reader itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hive_format.h"
#include "system_internal.h"

namespace {

using vt::registry_detail::Key;
using vt::registry_detail::kMaxDepth;
using vt::registry_detail::kMaxHiveBytes;
using vt::system::LessNoCase;

// Every key within the depth bound, its subkeys strictly in order and its values of distinct names
// (the reader sorts subkeys and merges namesakes).
bool Sound(const Key& root) {
  std::vector<std::pair<const Key*, std::size_t>> pending{{&root, 0}};
  while (!pending.empty()) {
    const auto [key, depth] = pending.back();
    pending.pop_back();
    if (depth > kMaxDepth) return false;
    std::set<std::string_view, decltype(&LessNoCase)> valueNames(&LessNoCase);
    for (const vt::registry_detail::Value& value : key->values) {
      if (!valueNames.insert(value.name).second) return false;
    }
    for (std::size_t i = 0; i < key->subkeys.size(); ++i) {
      const Key& subkey = key->subkeys[i];
      if (subkey.name.empty()) return false;
      // Lower-cased, the names rise (chars compared as unsigned char).
      if (i > 0 && !LessNoCase(key->subkeys[i - 1].name, subkey.name)) return false;
      pending.emplace_back(&subkey, depth + 1);
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto read = vt::registry_detail::Parse(text);
  if (read.complete != (read.line == 0) || read.complete != read.problem.empty()) std::abort();
  if (!Sound(read.root)) std::abort();
  if (size > kMaxHiveBytes && !read.root.subkeys.empty()) std::abort();  // refused unread

  const std::string written = vt::registry_detail::Serialize(read.root);
  // Escaping can make the text longer than the input; past the size bound it is refused.
  if (written.size() > kMaxHiveBytes) return 0;
  const auto again = vt::registry_detail::Parse(written);
  if (!again.complete) std::abort();
  if (vt::registry_detail::Serialize(again.root) != written) std::abort();
  const Key copy = again.root;
  if (vt::registry_detail::Serialize(copy) != written) std::abort();
  return 0;
}
