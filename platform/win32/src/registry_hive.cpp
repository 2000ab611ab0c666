// The hive tree, its text form and its atomic file writes.
//
// A hive file looks like this (strings are quoted; bytes outside printable ASCII, '"' and '\'
// are escaped as \xHH, \" and \\):
//
//   VANTOR-REGISTRY 1
//   key
//   key "Software" "Example Game"
//   value "Name" sz "Player One"
//   value "Count" dword 42
//   value "Blob" binary "00ff10"
//   value "Other" type 7 "610062"
//   end
//
// Every key, the root included, has its own line with its full path; the values below a key line
// belong to it. The closing "end" tells a complete file from a truncated one.
#include "registry_hive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>

#include "system_internal.h"

namespace vt::registry_detail {

namespace {

constexpr std::string_view kHeader = "VANTOR-REGISTRY 1";
constexpr std::string_view kEnd = "end";
constexpr char kHexDigits[] = "0123456789abcdef";

// --- Key ---------------------------------------------------------------------------------------

auto SubkeyPosition(std::vector<Key>& subkeys, std::string_view name) {
  return std::lower_bound(subkeys.begin(), subkeys.end(), name, [](const Key& key, std::string_view n) {
    return system::LessNoCase(key.name, n);
  });
}

// --- Text form ---------------------------------------------------------------------------------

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

std::string Hex(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 15];
  }
  return out;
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
    out += " binary \"" + Hex(data) + "\"";
  } else {
    out += " type " + std::to_string(value.type) + " \"" + Hex(data) + "\"";
  }
  out += '\n';
}

void AppendKey(std::string& out, const Key& key, std::vector<std::string_view>& path) {
  out += "key";
  for (const std::string_view part : path) {
    out += ' ';
    AppendQuoted(out, part);
  }
  out += '\n';
  for (const Value& value : key.values) AppendValue(out, value);
  for (const Key& subkey : key.subkeys) {
    path.push_back(subkey.name);
    AppendKey(out, subkey, path);
    path.pop_back();
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> Unhex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  bytes.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexDigit(hex[i]);
    const int low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes += static_cast<char>(high * 16 + low);
  }
  return bytes;
}

// Splits one line into words and quoted strings (unescaped). Nothing for a malformed line.
std::optional<std::vector<std::string>> Tokens(std::string_view line) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ') {
      ++i;
      continue;
    }
    std::string token;
    if (line[i] != '"') {
      while (i < line.size() && line[i] != ' ') {
        if (line[i] == '"') return std::nullopt;
        token += line[i++];
      }
      tokens.push_back(std::move(token));
      continue;
    }
    ++i;
    for (;;) {
      if (i >= line.size()) return std::nullopt;
      const char c = line[i++];
      if (c == '"') break;
      if (c != '\\') {
        token += c;
        continue;
      }
      if (i >= line.size()) return std::nullopt;
      const char escaped = line[i++];
      if (escaped == '"' || escaped == '\\') {
        token += escaped;
      } else if (escaped == 'x' && i + 2 <= line.size() && HexDigit(line[i]) >= 0 &&
                 HexDigit(line[i + 1]) >= 0) {
        token += static_cast<char>(HexDigit(line[i]) * 16 + HexDigit(line[i + 1]));
        i += 2;
      } else {
        return std::nullopt;
      }
    }
    // A quoted string ends a token.
    if (i < line.size() && line[i] != ' ') return std::nullopt;
    // Mark quoted tokens so that a quoted "end" or "key" is never taken for a word.
    tokens.push_back("\"" + token);
  }
  return tokens;
}

bool IsQuoted(const std::string& token) { return !token.empty() && token[0] == '"'; }
std::string Unquoted(const std::string& token) { return token.substr(1); }

template <typename Number>
std::optional<Number> ParseNumber(const std::string& token) {
  Number number{};
  const char* end = token.data() + token.size();
  const auto [stop, error] = std::from_chars(token.data(), end, number);
  if (token.empty() || error != std::errc() || stop != end) return std::nullopt;
  return number;
}

// Reads the type and data of a value line after its name: tokens[from...].
std::optional<Value> ParseValueData(const std::vector<std::string>& tokens, std::size_t from) {
  const std::size_t left = tokens.size() - from;
  if (left < 2 || IsQuoted(tokens[from])) return std::nullopt;
  const std::string& kind = tokens[from];
  Value value;
  if (kind == "sz" && left == 2 && IsQuoted(tokens[from + 1])) {
    value.type = REG_SZ;
    value.data = Unquoted(tokens[from + 1]) + '\0';
    return value;
  }
  if (kind == "dword" && left == 2 && !IsQuoted(tokens[from + 1])) {
    const auto number = ParseNumber<DWORD>(tokens[from + 1]);
    if (!number) return std::nullopt;
    value.type = REG_DWORD;
    for (int i = 0; i < 4; ++i) value.data += static_cast<char>((*number >> (8 * i)) & 0xff);
    return value;
  }
  std::optional<DWORD> type;
  std::size_t dataToken = from + 1;
  if (kind == "binary" && left == 2) {
    type = REG_BINARY;
  } else if (kind == "type" && left == 3 && !IsQuoted(tokens[from + 1])) {
    type = ParseNumber<DWORD>(tokens[from + 1]);
    dataToken = from + 2;
  }
  if (!type || !IsQuoted(tokens[dataToken])) return std::nullopt;
  auto bytes = Unhex(Unquoted(tokens[dataToken]));
  if (!bytes) return std::nullopt;
  value.type = *type;
  value.data = std::move(*bytes);
  return value;
}

std::string TemporaryPathBeside(const std::string& path) {
  static std::atomic<unsigned> serial{0};
  return path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(++serial);
}

// Writes all of content to a new file and flushes it to disk; errno tells why not.
bool WriteNewFile(const std::string& path, const std::string& content) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::size_t written = 0;
  bool ok = true;
  while (ok && written < content.size()) {
    const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) written += static_cast<std::size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  const int savedErrno = errno;
  ok = (::close(fd) == 0) && ok;
  if (!ok && errno == 0) errno = savedErrno;
  return ok;
}

void SyncFolderOf(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

Key* Key::FindSubkey(std::string_view subName) {
  const auto at = SubkeyPosition(subkeys, subName);
  return at != subkeys.end() && system::EqualNoCase(at->name, subName) ? &*at : nullptr;
}

Key& Key::AddSubkey(std::string_view subName) {
  const auto at = SubkeyPosition(subkeys, subName);
  if (at != subkeys.end() && system::EqualNoCase(at->name, subName)) return *at;
  Key key;
  key.name = std::string(subName);
  return *subkeys.insert(at, std::move(key));
}

bool Key::RemoveSubkey(std::string_view subName) {
  const auto at = SubkeyPosition(subkeys, subName);
  if (at == subkeys.end() || !system::EqualNoCase(at->name, subName)) return false;
  subkeys.erase(at);
  return true;
}

Value* Key::FindValue(std::string_view valueName) {
  for (Value& value : values) {
    if (system::EqualNoCase(value.name, valueName)) return &value;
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
  const auto at = std::find_if(values.begin(), values.end(), [&](const Value& value) {
    return system::EqualNoCase(value.name, valueName);
  });
  if (at == values.end()) return false;
  values.erase(at);
  return true;
}

std::string Serialize(const Key& root) {
  std::string out(kHeader);
  out += '\n';
  std::vector<std::string_view> path;
  AppendKey(out, root, path);
  out += kEnd;
  out += '\n';
  return out;
}

std::optional<Key> Parse(std::string_view text) {
  if (text.empty() || text.back() != '\n') return std::nullopt;
  text.remove_suffix(1);
  Key root;
  Key* current = nullptr;
  bool first = true;
  bool ended = false;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t stop = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, stop - start);
    start = stop + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // edited on another desktop
    if (ended) return std::nullopt;  // nothing may follow the end line
    if (first) {
      if (line != kHeader) return std::nullopt;
      first = false;
      continue;
    }
    if (line == kEnd) {
      ended = true;
      continue;
    }
    const auto tokens = Tokens(line);
    if (!tokens || tokens->empty()) return std::nullopt;
    const std::string& word = tokens->front();
    if (word == "key") {
      current = &root;
      for (std::size_t i = 1; i < tokens->size(); ++i) {
        const std::string& part = (*tokens)[i];
        if (!IsQuoted(part) || part.size() == 1 || part.find('\\') != std::string::npos) {
          return std::nullopt;
        }
        current = &current->AddSubkey(Unquoted(part));
      }
    } else if (word == "value" && current != nullptr && tokens->size() >= 2 && IsQuoted((*tokens)[1])) {
      auto value = ParseValueData(*tokens, 2);
      if (!value) return std::nullopt;
      current->SetValue(Unquoted((*tokens)[1]), value->type, std::move(value->data));
    } else {
      return std::nullopt;
    }
  }
  if (!ended) return std::nullopt;
  return root;
}

LONG WriteFileAtomically(const std::string& path, const std::string& content,
                         const std::string& keepAside) {
  std::error_code ignored;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
  const std::string temporary = TemporaryPathBeside(path);
  errno = 0;
  if (!WriteNewFile(temporary, content)) {
    const LONG error = static_cast<LONG>(system::ErrorFromErrno(errno, temporary));
    ::unlink(temporary.c_str());
    return error;
  }
  if (!keepAside.empty() && ::rename(path.c_str(), keepAside.c_str()) != 0 && errno != ENOENT) {
    const LONG error = static_cast<LONG>(system::ErrorFromErrno(errno, keepAside));
    ::unlink(temporary.c_str());
    return error;
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const LONG error = static_cast<LONG>(system::ErrorFromErrno(errno, path));
    ::unlink(temporary.c_str());
    return error;
  }
  SyncFolderOf(path);
  return ERROR_SUCCESS;
}

}  // namespace vt::registry_detail
