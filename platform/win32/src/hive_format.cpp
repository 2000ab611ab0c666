// The hive tree and its text form.
//
// A hive file looks like this (strings are quoted; bytes outside printable ASCII, '"' and '\'
// are escaped as \xHH, \" and \\):
//
//   VANTOR-REGISTRY 2
//   key 0
//   key 1 "Software"
//   key 2 "Example Game"
//   value "Name" sz "Player One"
//   value "Count" dword 42
//   value "Blob" binary "00ff10"
//   value "Other" type 7 "610062"
//   end
//
// Keys come in tree order, each key line with its depth below the root and its own name; the root
// is "key 0" and comes first. A key's parent is the nearest key line above it one level up, and
// the values below a key line belong to it. The closing "end" tells a complete file from a
// truncated one. The first form, "VANTOR-REGISTRY 1", gave every key line the key's full path
// ("key "Software" "Example Game""; the root is "key"); it is still read, never written, because
// a deep key made it grow with the square of its depth.
//
// Reading appends keys and values in file order and puts each key's subkeys in order once at the
// end, so that a hive of n entries reads in n log n however its lines are ordered. Duplicate names
// (only a hand-edited file has them) are merged: a key keeps its first spelling and gathers the
// values and subkeys of its namesakes; a value keeps its first place and its last data.
#include "hive_format.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <optional>
#include <unordered_map>

#include "system_internal.h"

namespace vt::registry_detail {

namespace {

using system::AppendHexDigits;
using system::EqualNoCase;
using system::HexDigit;
using system::kHexDigits;
using system::LessNoCase;
using system::Unhex;

constexpr std::string_view kHeaderFirstForm = "VANTOR-REGISTRY 1";
constexpr std::string_view kHeader = "VANTOR-REGISTRY 2";
constexpr std::string_view kEnd = "end";

auto SubkeyPosition(std::vector<Key>& subkeys, std::string_view name) {
  return std::lower_bound(subkeys.begin(), subkeys.end(), name,
                          [](const Key& key, std::string_view n) { return LessNoCase(key.name, n); });
}

// --- Writing -----------------------------------------------------------------------------------

void AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte > 0x7e) {
      out += "\\x";
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 15];
    } else {
      out += c;
    }
  }
  out += '"';
}

void AppendHex(std::string& out, std::string_view bytes) {
  out += '"';
  AppendHexDigits(out, bytes);
  out += '"';
}

void AppendValue(std::string& out, const Value& value) {
  out += "value ";
  AppendQuoted(out, value.name);
  const std::string_view data = value.data;
  if (value.type == REG_SZ && !data.empty() && data.back() == '\0') {
    out += " sz ";
    AppendQuoted(out, data.substr(0, data.size() - 1));
  } else if (value.type == REG_DWORD && data.size() == 4) {
    DWORD number = 0;
    for (int i = 3; i >= 0; --i) number = (number << 8) | static_cast<unsigned char>(data[i]);
    out += " dword " + std::to_string(number);
  } else if (value.type == REG_BINARY) {
    out += " binary ";
    AppendHex(out, data);
  } else {
    out += " type " + std::to_string(value.type) + " ";
    AppendHex(out, data);
  }
  out += '\n';
}

void AppendKeyLine(std::string& out, std::size_t depth, const Key& key) {
  out += "key ";
  out += std::to_string(depth);
  if (depth > 0) {
    out += ' ';
    AppendQuoted(out, key.name);
  }
  out += '\n';
  for (const Value& value : key.values) AppendValue(out, value);
}

// --- Reading -----------------------------------------------------------------------------------

template <typename Number>
bool ParseNumber(std::string_view text, Number& number) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  return !text.empty() && error == std::errc() && stop == end;
}

struct Token {
  bool quoted = false;
  std::string text;  // unescaped
};

// The words and quoted strings of one line, one at a time, so that no line costs more than the
// tokens it is read for.
class LineCursor {
 public:
  explicit LineCursor(std::string_view line) : line_(line) {}

  // The next token; false at the end of the line and for a malformed token (then Bad()).
  bool Next(Token& token) {
    while (at_ < line_.size() && line_[at_] == ' ') ++at_;
    if (bad_ || at_ >= line_.size()) return false;
    token.text.clear();
    token.quoted = line_[at_] == '"';
    if (!token.quoted) {
      const std::size_t stop = std::min(line_.find(' ', at_), line_.size());
      const std::string_view word = line_.substr(at_, stop - at_);
      if (word.find('"') != std::string_view::npos) return Fail();
      token.text.assign(word);
      at_ = stop;
      return true;
    }
    ++at_;
    for (;;) {
      const std::size_t special = line_.find_first_of("\"\\", at_);
      if (special == std::string_view::npos) return Fail();
      token.text.append(line_.substr(at_, special - at_));
      at_ = special + 1;
      if (line_[special] == '"') break;
      if (at_ >= line_.size()) return Fail();
      const char escaped = line_[at_++];
      if (escaped == '"' || escaped == '\\') {
        token.text += escaped;
      } else if (escaped == 'x' && at_ + 2 <= line_.size() && HexDigit(line_[at_]) >= 0 &&
                 HexDigit(line_[at_ + 1]) >= 0) {
        token.text += static_cast<char>(HexDigit(line_[at_]) * 16 + HexDigit(line_[at_ + 1]));
        at_ += 2;
      } else {
        return Fail();
      }
    }
    // A quoted string ends a token.
    if (at_ < line_.size() && line_[at_] != ' ') return Fail();
    return true;
  }

  bool Bad() const { return bad_; }

  // True when nothing but spaces is left.
  bool AtEnd() {
    Token rest;
    return !Next(rest) && !bad_;
  }

 private:
  bool Fail() {
    bad_ = true;
    return false;
  }

  std::string_view line_;
  std::size_t at_ = 0;
  bool bad_ = false;
};

bool IsKeyName(const Token& token) {
  return token.quoted && !token.text.empty() && token.text.find('\\') == std::string::npos;
}

// Builds the tree line by line. Each line is read whole before it changes the tree, so that a
// damaged line leaves no trace.
class Builder {
 public:
  Builder(Key& root, int form) : root_(root), form_(form) {}

  // Nothing when the line was read; else what is wrong with it.
  const char* Line(std::string_view line) {
    LineCursor cursor(line);
    if (!cursor.Next(token_) || token_.quoted) return cursor.Bad() ? kBadString : "an unknown line";
    if (token_.text == "key") return form_ == 1 ? FullPathKey(cursor) : KeyLine(cursor);
    if (token_.text == "value") return ValueLine(cursor);
    return "an unknown line";
  }

 private:
  static constexpr const char* kBadString = "a malformed string";
  static constexpr const char* kTooDeep = "a key nested deeper than the hive allows";

  // The first form: the full path from the root. The parts that agree with the current path are
  // its keys again; the rest are new (namesakes are merged at the end).
  const char* FullPathKey(LineCursor& cursor) {
    parts_.clear();
    while (cursor.Next(token_)) {
      if (!IsKeyName(token_)) return "a bad key name";
      if (parts_.size() == kMaxDepth) return kTooDeep;
      parts_.push_back(std::move(token_.text));
    }
    if (cursor.Bad()) return kBadString;
    if (path_.empty()) path_.push_back(&root_);
    std::size_t same = 0;
    while (same < parts_.size() && same + 1 < path_.size() &&
           EqualNoCase(path_[same + 1]->name, parts_[same])) {
      ++same;
    }
    path_.resize(same + 1);
    for (std::size_t i = same; i < parts_.size(); ++i) Descend(std::move(parts_[i]));
    return nullptr;
  }

  // The written form: the depth, then the name (none for the root).
  const char* KeyLine(LineCursor& cursor) {
    std::size_t depth = 0;
    if (!cursor.Next(token_) || token_.quoted || !ParseNumber(token_.text, depth)) {
      return cursor.Bad() ? kBadString : "a key line without its depth";
    }
    if (depth == 0) {
      if (!path_.empty()) return "a second root key";
      if (!cursor.AtEnd()) return "a root key with a name";
      path_.push_back(&root_);
      return nullptr;
    }
    if (path_.empty()) return "a key before the root key";
    if (depth > kMaxDepth) return kTooDeep;
    if (depth > path_.size()) return "a key deeper than the key above it allows";
    if (!cursor.Next(token_) || !IsKeyName(token_)) return cursor.Bad() ? kBadString : "a bad key name";
    std::string name = std::move(token_.text);
    if (!cursor.AtEnd()) return "a key line with more than a name";
    path_.resize(depth);
    Descend(std::move(name));
    return nullptr;
  }

  const char* ValueLine(LineCursor& cursor) {
    if (path_.empty()) return "a value before any key";
    Value value;
    if (!cursor.Next(token_) || !token_.quoted) return cursor.Bad() ? kBadString : "a value without a name";
    value.name = std::move(token_.text);
    if (!cursor.Next(token_) || token_.quoted) return cursor.Bad() ? kBadString : "a value without a type";
    const std::string kind = std::move(token_.text);
    if (!cursor.Next(token_)) return cursor.Bad() ? kBadString : "a value without data";
    if (kind == "sz" && token_.quoted) {
      value.type = REG_SZ;
      value.data = std::move(token_.text);
      value.data += '\0';
    } else if (kind == "dword" && !token_.quoted) {
      DWORD number = 0;
      if (!ParseNumber(token_.text, number)) return "a bad number";
      value.type = REG_DWORD;
      for (int i = 0; i < 4; ++i) value.data += static_cast<char>((number >> (8 * i)) & 0xff);
    } else if (kind == "binary" && token_.quoted) {
      value.type = REG_BINARY;
      if (!Unhex(token_.text, value.data)) return "bad hexadecimal data";
    } else if (kind == "type" && !token_.quoted) {
      if (!ParseNumber(token_.text, value.type)) return "a bad number";
      if (!cursor.Next(token_) || !token_.quoted) return cursor.Bad() ? kBadString : "a value without data";
      if (!Unhex(token_.text, value.data)) return "bad hexadecimal data";
    } else {
      return "a value of an unknown kind";
    }
    if (!cursor.AtEnd()) return "a value line with more than its data";
    path_.back()->values.push_back(std::move(value));
    return nullptr;
  }

  // A new subkey of the current key becomes the current key. Only the current key's subkeys move
  // when its list grows, and none of them is on the path.
  void Descend(std::string name) {
    Key& child = path_.back()->subkeys.emplace_back();
    child.name = std::move(name);
    path_.push_back(&child);
  }

  Key& root_;
  const int form_;
  std::vector<Key*> path_;  // the root, ..., the current key; empty before the first key line
  std::vector<std::string> parts_;
  Token token_;
};

struct NoCaseHash {
  std::size_t operator()(std::string_view text) const {
    std::size_t hash = 14695981039346656037ull;
    for (const char c : text) {
      hash = (hash ^ static_cast<unsigned char>(system::LowerAscii(c))) * 1099511628211ull;
    }
    return hash;
  }
};
struct NoCaseEqual {
  bool operator()(std::string_view a, std::string_view b) const { return EqualNoCase(a, b); }
};

// A value set twice keeps its first place and its last data.
void MergeValueNamesakes(std::vector<Value>& values) {
  const std::size_t n = values.size();
  if (n < 2) return;
  std::vector<bool> keep(n, true);
  bool merged = false;
  const auto mergeInto = [&](std::size_t first, std::size_t later) {
    values[first].type = values[later].type;
    values[first].data = std::move(values[later].data);
    keep[later] = false;
    merged = true;
  };
  if (n <= 16) {
    for (std::size_t i = 1; i < n; ++i) {
      for (std::size_t j = 0; j < i; ++j) {
        if (keep[j] && EqualNoCase(values[j].name, values[i].name)) {
          mergeInto(j, i);
          break;
        }
      }
    }
  } else {
    std::unordered_map<std::string_view, std::size_t, NoCaseHash, NoCaseEqual> first;
    first.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      const auto [at, fresh] = first.emplace(values[i].name, i);
      if (!fresh) mergeInto(at->second, i);
    }
  }
  if (!merged) return;
  std::size_t out = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (!keep[i]) continue;
    if (out != i) values[out] = std::move(values[i]);
    ++out;
  }
  values.resize(out);
}

// Puts the subkeys in order; a namesake gives its values and subkeys to the first of its name.
void OrderSubkeys(std::vector<Key>& subkeys) {
  const auto less = [](const Key& a, const Key& b) { return LessNoCase(a.name, b.name); };
  if (!std::is_sorted(subkeys.begin(), subkeys.end(), less)) {
    std::stable_sort(subkeys.begin(), subkeys.end(), less);
  }
  std::size_t out = 0;
  for (std::size_t i = 0; i < subkeys.size(); ++i) {
    if (out > 0 && EqualNoCase(subkeys[out - 1].name, subkeys[i].name)) {
      Key& into = subkeys[out - 1];
      Key& from = subkeys[i];
      into.values.insert(into.values.end(), std::make_move_iterator(from.values.begin()),
                         std::make_move_iterator(from.values.end()));
      into.subkeys.insert(into.subkeys.end(), std::make_move_iterator(from.subkeys.begin()),
                          std::make_move_iterator(from.subkeys.end()));
      from.subkeys.clear();
      continue;
    }
    if (out != i) subkeys[out] = std::move(subkeys[i]);
    ++out;
  }
  subkeys.erase(subkeys.begin() + static_cast<std::ptrdiff_t>(out), subkeys.end());
}

// From the root down, so that a key has all it gathered from its namesakes before its turn.
void Order(Key& root) {
  std::vector<Key*> pending{&root};
  while (!pending.empty()) {
    Key* key = pending.back();
    pending.pop_back();
    OrderSubkeys(key->subkeys);
    MergeValueNamesakes(key->values);
    for (Key& subkey : key->subkeys) pending.push_back(&subkey);
  }
}

}  // namespace

// --- Key ---------------------------------------------------------------------------------------

Key::Key(const Key& other) : name(other.name), values(other.values) {
  // Level by level: every copied list is sized before its elements are handed on, so the
  // addresses on the pending list stay valid.
  std::vector<std::pair<const Key*, Key*>> pending{{&other, this}};
  while (!pending.empty()) {
    const auto [from, to] = pending.back();
    pending.pop_back();
    to->subkeys.resize(from->subkeys.size());
    for (std::size_t i = 0; i < from->subkeys.size(); ++i) {
      to->subkeys[i].name = from->subkeys[i].name;
      to->subkeys[i].values = from->subkeys[i].values;
      pending.emplace_back(&from->subkeys[i], &to->subkeys[i]);
    }
  }
}

Key& Key::operator=(const Key& other) {
  if (this != &other) *this = Key(other);
  return *this;
}

Key::~Key() {
  // The subkeys move to a flat list and give up their own subkeys before they go, so that each
  // destructor below this one finds no subkeys and the stack stays one level deep.
  std::vector<Key> pending = std::move(subkeys);
  while (!pending.empty()) {
    Key last = std::move(pending.back());
    pending.pop_back();
    for (Key& subkey : last.subkeys) pending.push_back(std::move(subkey));
    last.subkeys.clear();
  }
}

Key* Key::FindSubkey(std::string_view subName) {
  const auto at = SubkeyPosition(subkeys, subName);
  return at != subkeys.end() && EqualNoCase(at->name, subName) ? &*at : nullptr;
}

Key& Key::AddSubkey(std::string_view subName) {
  const auto at = SubkeyPosition(subkeys, subName);
  if (at != subkeys.end() && EqualNoCase(at->name, subName)) return *at;
  Key key;
  key.name = std::string(subName);
  return *subkeys.insert(at, std::move(key));
}

bool Key::RemoveSubkey(std::string_view subName) {
  const auto at = SubkeyPosition(subkeys, subName);
  if (at == subkeys.end() || !EqualNoCase(at->name, subName)) return false;
  subkeys.erase(at);
  return true;
}

Value* Key::FindValue(std::string_view valueName) {
  for (Value& value : values) {
    if (EqualNoCase(value.name, valueName)) return &value;
  }
  return nullptr;
}

void Key::SetValue(std::string_view valueName, DWORD type, std::string data) {
  Value* value = FindValue(valueName);
  if (value == nullptr) {
    values.push_back(Value{std::string(valueName), type, {}});
    value = &values.back();
  }
  value->type = type;
  value->data = std::move(data);
}

bool Key::RemoveValue(std::string_view valueName) {
  const auto at = std::find_if(values.begin(), values.end(),
                               [&](const Value& value) { return EqualNoCase(value.name, valueName); });
  if (at == values.end()) return false;
  values.erase(at);
  return true;
}

// --- Text form ---------------------------------------------------------------------------------

std::string Serialize(const Key& root) {
  std::string out(kHeader);
  out += '\n';
  AppendKeyLine(out, 0, root);
  // Depth first, with the path kept as (key, next subkey to write).
  std::vector<std::pair<const Key*, std::size_t>> path{{&root, 0}};
  while (!path.empty()) {
    auto& [key, next] = path.back();
    if (next == key->subkeys.size()) {
      path.pop_back();
      continue;
    }
    const Key& subkey = key->subkeys[next++];
    AppendKeyLine(out, path.size(), subkey);
    path.emplace_back(&subkey, 0);
  }
  out += kEnd;
  out += '\n';
  return out;
}

ParseResult Parse(std::string_view text) {
  ParseResult result;
  const auto damage = [&](std::size_t line, const char* problem) {
    result.line = line;
    result.problem = problem;
  };
  if (text.size() > kMaxHiveBytes) {
    damage(1, "larger than a hive may be");
    return result;
  }
  std::optional<Builder> builder;
  std::size_t number = 0;
  std::size_t start = 0;
  bool ended = false;
  while (start < text.size() && result.problem.empty()) {
    ++number;
    const std::size_t newline = text.find('\n', start);
    const bool whole = newline != std::string_view::npos;
    std::string_view line = text.substr(start, (whole ? newline : text.size()) - start);
    start = whole ? newline + 1 : text.size();
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // edited on another desktop
    if (ended) {
      damage(number, "text after the end line");
    } else if (!builder) {
      if (!whole || (line != kHeader && line != kHeaderFirstForm)) {
        damage(number, "not a hive (no hive header)");
      } else {
        builder.emplace(result.root, line == kHeader ? 2 : 1);
      }
    } else if (line == kEnd) {
      ended = true;  // the final newline may be missing: nothing is lost without it
    } else if (!whole) {
      damage(number, "the file ends inside a line");
    } else if (const char* problem = builder->Line(line)) {
      damage(number, problem);
    }
  }
  if (number == 0) {
    damage(1, "an empty file");
  } else if (result.problem.empty() && !ended) {
    damage(number + 1, "the end line is missing (the file is cut short)");
  }
  result.complete = result.problem.empty();
  Order(result.root);
  return result;
}

}  // namespace vt::registry_detail
