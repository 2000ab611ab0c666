/*
 * Text helpers on top of CString, most of which change the string in place. They work on bytes
 * with explicit lengths and hand results back through Assign.
 */
#include "vantor/mvstring.h"

#include <cstring>
#include <string_view>
#include <strings.h>

namespace {

bool IsDelimiter(char c, const char* delimiters) {
  // strchr also finds the terminating zero, so a zero byte in the text must be ruled out first.
  return delimiters && c != '\0' && std::strchr(delimiters, c) != nullptr;
}

}  // namespace

void MvString::Assign(const char* text, int length) {
  CString::operator=(CString(text, length));
}

bool MvString::equi(const char* other) const {
  return strcasecmp(static_cast<const char*>(*this), other ? other : "") == 0;
}

// Takes one token off the chosen end and leaves the remainder in this string. With "," as
// delimiter, ",a,,b" from the front yields "a" and leaves ",b"; "a,,b," from the back yields "b"
// and leaves "a,".
MvString MvString::strtok(const char* delimiters, int direction) {
  if (direction != FROM_FRONT && direction != FROM_BACK) return MvString();
  // Works on a copy, since Assign overwrites the string the token is cut from.
  const std::string text(static_cast<const char*>(*this), static_cast<std::size_t>(GetLength()));
  const int n = static_cast<int>(text.size());
  MvString token;
  if (direction == FROM_FRONT) {
    int begin = 0;
    while (begin < n && IsDelimiter(text[begin], delimiters)) ++begin;
    int end = begin;
    while (end < n && !IsDelimiter(text[end], delimiters)) ++end;
    token.Assign(text.data() + begin, end - begin);
    const int rest = end < n ? end + 1 : n;  // drop the one delimiter after the token
    Assign(text.data() + rest, n - rest);
  } else {
    int end = n;
    while (end > 0 && IsDelimiter(text[end - 1], delimiters)) --end;
    int begin = end;
    while (begin > 0 && !IsDelimiter(text[begin - 1], delimiters)) --begin;
    token.Assign(text.data() + begin, end - begin);
    Assign(text.data(), begin > 0 ? begin - 1 : 0);  // drop the one delimiter before the token
  }
  return token;
}

MvString& MvString::toupper() {
  std::string text(static_cast<const char*>(*this), static_cast<std::size_t>(GetLength()));
  for (char& c : text) {
    // Changes ASCII letters only, whatever the locale.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  Assign(text.data(), static_cast<int>(text.size()));
  return *this;
}

MvString& MvString::terminate(const char* suffix) {
  if (!suffix || !*suffix) return *this;
  const std::string_view text(static_cast<const char*>(*this), static_cast<std::size_t>(GetLength()));
  // Appends only when the ending is missing, so repeated calls add nothing more.
  if (!text.ends_with(suffix)) CString::operator+=(suffix);
  return *this;
}
