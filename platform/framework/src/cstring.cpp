/*
 * Implements a mutable string with int lengths and indexes on top of one std::string, text_.
 * Substring and editing methods clamp positions into the text, searches answer -1 when nothing is
 * found, and single-character access throws when out of range. Code that writes through a pointer
 * from GetBuffer has to call ReleaseBuffer afterwards, which sets the length again. The
 * printf-style methods all end in FormatV, which builds its result aside before it touches text_.
 */
#include "vantor/cstring.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The length must not be negative, as std::clamp needs its lower bound to be no greater than its
// upper one.
int ClampIndex(int value, int length) { return std::clamp(value, 0, length); }

}  // namespace

// Takes at most length characters and stops earlier at a terminator, so text needs no terminator
// within that range: "abcdef" with 3 gives "abc", and "ab" with 5 gives "ab". A null text or a
// length of 0 or less gives an empty string.
CString::CString(const char* text, int length) {
  if (text && length > 0) text_.assign(text, strnlen(text, static_cast<size_t>(length)));
}

CString::CString(char ch, int repeat) {
  if (repeat > 0) text_.assign(static_cast<size_t>(repeat), ch);
}

CString& CString::operator=(const char* text) {
  if (text) {
    text_ = text;  // assign copes with text pointing into text_ itself
  } else {
    text_.clear();
  }
  return *this;
}

CString& CString::operator=(char ch) {
  text_.assign(1, ch);
  return *this;
}

CString& CString::operator=(std::string_view text) {
  text_ = text;
  return *this;
}

// The index equal to the length is out of range too; the terminator cannot be read this way.
char CString::GetAt(int index) const {
  if (index < 0 || index >= GetLength()) throw std::out_of_range("CString::GetAt: index out of range");
  return text_[static_cast<size_t>(index)];
}

void CString::SetAt(int index, char ch) {
  if (index < 0 || index >= GetLength()) throw std::out_of_range("CString::SetAt: index out of range");
  text_[static_cast<size_t>(index)] = ch;
}

// Grows the text with zero bytes but does not shrink it, so until ReleaseBuffer the length counts
// the padding: "abc" with 10 reports 10. The pointer holds only until the string is next resized
// or reassigned.
char* CString::GetBuffer(int minLength) {
  if (minLength > GetLength()) text_.resize(static_cast<size_t>(minLength));
  return text_.data();
}

// Unlike GetBuffer this also cuts a longer text; a negative length counts as 0.
char* CString::GetBufferSetLength(int length) {
  text_.resize(static_cast<size_t>(std::max(length, 0)));
  return text_.data();
}

// A negative length means up to the first terminator, which c_str() guarantees to exist. Other
// lengths are capped at the current size, so this can only shorten: 20 after GetBuffer(10) on a
// short text leaves 10.
void CString::ReleaseBuffer(int newLength) {
  const size_t length = newLength < 0 ? std::strlen(text_.c_str())
                                      : std::min(static_cast<size_t>(newLength), text_.size());
  text_.resize(length);
}

// Appends by stored length, so embedded zero bytes survive; the overload for plain pointers stops
// at the first one and takes null as nothing to add.
CString& CString::operator+=(const CString& other) {
  text_ += other.text_;
  return *this;
}

CString& CString::operator+=(const char* text) {
  if (text) text_ += text;
  return *this;
}

CString& CString::operator+=(char ch) {
  text_ += ch;
  return *this;
}

// The operators copy the left operand and append with +=, so its handling of null on the right
// applies here as well.
CString operator+(const CString& a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(const CString& a, const char* b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(const char* a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(const CString& a, char b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(char a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}

// Compares up to the first zero byte and takes null as an empty string.
int CString::Compare(const char* text) const { return std::strcmp(text_.c_str(), text ? text : ""); }

int CString::CompareNoCase(const char* text) const { return strcasecmp(text_.c_str(), text ? text : ""); }

int CString::Find(char ch, int start) const {
  if (start < 0 || start >= GetLength()) return -1;
  const size_t at = text_.find(ch, static_cast<size_t>(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

// Start may equal the length here, unlike in the search for a character: an empty sub is found
// there, so "abc" searched from 3 gives 3.
int CString::Find(const char* sub, int start) const {
  if (!sub || start < 0 || start > GetLength()) return -1;
  const size_t at = text_.find(sub, static_cast<size_t>(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char ch) const {
  const size_t at = text_.rfind(ch);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(const char* chars) const {
  if (!chars || !*chars) return -1;
  const size_t at = text_.find_first_of(chars);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

CString CString::Left(int count) const {
  return CString(std::string_view(text_).substr(0, static_cast<size_t>(ClampIndex(count, GetLength()))));
}

CString CString::Right(int count) const {
  const int n = ClampIndex(count, GetLength());
  return CString(std::string_view(text_).substr(static_cast<size_t>(GetLength() - n)));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

// The start is clamped first and the count then to what is left after it: "hello" from 3 with
// count 10 becomes 3 and 2 and gives "lo".
CString CString::Mid(int first, int count) const {
  const int from = ClampIndex(first, GetLength());
  const int n = ClampIndex(count, GetLength() - from);
  return CString(std::string_view(text_).substr(static_cast<size_t>(from), static_cast<size_t>(n)));
}

// The cast matters: toupper is undefined for negative values other than EOF, which bytes from 0x80
// up would be where char is signed.
void CString::MakeUpper() {
  for (char& c : text_) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

void CString::MakeLower() {
  for (char& c : text_) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

void CString::MakeReverse() { std::reverse(text_.begin(), text_.end()); }

int CString::Replace(char from, char to) {
  int count = 0;
  for (char& c : text_) {
    if (c == from) {
      c = to;
      ++count;
    }
  }
  return count;
}

// Builds the result aside and searches on behind each hit in the old text, so inserted text is not
// searched again and replacing "a" by "aa" ends. In "aaa", replacing "aa" by "b" hits at 0, goes
// on at 2 and gives "ba" with a count of 1.
int CString::Replace(const char* from, const char* to) {
  if (!from || !*from) return 0;
  const std::string what(from);
  const std::string with(to ? to : "");
  std::string out;
  int count = 0;
  size_t at = 0;
  for (size_t hit; (hit = text_.find(what, at)) != std::string::npos; at = hit + what.size()) {
    out.append(text_, at, hit - at);
    out += with;
    ++count;
  }
  // Without a hit the text stays untouched; otherwise the rest after the last hit is still to be
  // copied.
  if (count > 0) {
    out.append(text_, at, std::string::npos);
    text_.swap(out);
  }
  return count;
}

int CString::Remove(char ch) {
  const size_t before = text_.size();
  text_.erase(std::remove(text_.begin(), text_.end(), ch), text_.end());
  return static_cast<int>(before - text_.size());
}

// The inserted text is copied first, so it may point into this string. An index past the end
// appends, a negative one inserts at the front.
int CString::Insert(int index, const char* text) {
  if (text) text_.insert(static_cast<size_t>(ClampIndex(index, GetLength())), std::string(text));
  return GetLength();
}

// Returns the new length: "hello" with index 3 and count 10 loses "lo" and gives 3.
int CString::Delete(int index, int count) {
  const int from = ClampIndex(index, GetLength());
  text_.erase(static_cast<size_t>(from), static_cast<size_t>(ClampIndex(count, GetLength() - from)));
  return GetLength();
}

void CString::TrimLeft() {
  const auto first = std::find_if_not(text_.begin(), text_.end(), IsSpace);
  text_.erase(text_.begin(), first);
}

// When nothing but ch is in the text, the search gives npos and erase clears the whole string.
void CString::TrimLeft(char ch) { text_.erase(0, text_.find_first_not_of(ch)); }

void CString::TrimLeft(const char* chars) {
  if (chars) text_.erase(0, text_.find_first_not_of(chars));
}

void CString::TrimRight() {
  while (!text_.empty() && IsSpace(text_.back())) text_.pop_back();
}

void CString::TrimRight(char ch) {
  while (!text_.empty() && text_.back() == ch) text_.pop_back();
}

// strchr also finds the terminator of chars, so without the test for a zero byte, trailing zero
// bytes would be trimmed as if they were in the set.
void CString::TrimRight(const char* chars) {
  if (!chars) return;
  while (!text_.empty() && std::strchr(chars, text_.back()) && text_.back() != '\0') text_.pop_back();
}

void CString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

// The piece is formatted before anything is appended, so the arguments may point into this string.
void CString::AppendFormat(const char* format, ...) {
  CString piece;
  va_list args;
  va_start(args, format);
  piece.FormatV(format, args);
  va_end(args);
  text_ += piece.text_;
}

// Works on copies of args, because each vsnprintf call uses up the list it is given. A null format
// or a formatting error leaves the string empty.
void CString::FormatV(const char* format, va_list args) {
  if (!format) {
    text_.clear();
    return;
  }
  // Measure first, then write; the arguments may point into this string, so the result is built
  // aside and swapped in.
  va_list measure;
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (length < 0) {
    text_.clear();
    return;
  }
  // vsnprintf needs room for its terminator: "%d" with 42 measures 2, gets 3 bytes and is cut back
  // to 2.
  std::string out(static_cast<size_t>(length) + 1, '\0');
  va_list write;
  va_copy(write, args);
  std::vsnprintf(out.data(), out.size(), format, write);
  va_end(write);
  out.resize(static_cast<size_t>(length));
  text_.swap(out);
}
