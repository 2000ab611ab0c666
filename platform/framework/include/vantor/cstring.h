// CString: the framework's text value type. Plain char text, any length, copied by value.
// The pointer from (const char*)s stays valid until the string is next changed or destroyed.
// Indexes are zero-based; out-of-range reads and writes throw std::out_of_range.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

#include "vantor/win32.h"

#if defined(__GNUC__) || defined(__clang__)
#define VT_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define VT_PRINTF_FORMAT(fmt, args)
#endif

class CString {
 public:
  CString() = default;
  CString(const char* text) : text_(text ? text : "") {}  // NOLINT: implicit like a char text
  CString(const char* text, int length);
  CString(char ch, int repeat = 1);
  CString(std::string_view text) : text_(text) {}  // NOLINT
  CString(const std::string& text) : text_(text) {}  // NOLINT

  CString& operator=(const char* text);
  CString& operator=(char ch);
  CString& operator=(std::string_view text);

  // Size and access.
  int GetLength() const { return static_cast<int>(text_.size()); }
  bool IsEmpty() const { return text_.empty(); }
  void Empty() { text_.clear(); }
  operator const char*() const { return text_.c_str(); }  // NOLINT: the classic conversion
  const char* c_str() const { return text_.c_str(); }
  const std::string& str() const { return text_; }
  char GetAt(int index) const;
  void SetAt(int index, char ch);
  char operator[](int index) const { return GetAt(index); }

  // Direct writing: GetBuffer gives room for at least minLength characters plus the terminator;
  // ReleaseBuffer(-1) takes the text up to the first terminator, ReleaseBuffer(n) the first n.
  char* GetBuffer(int minLength = 0);
  char* GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);

  // Joining.
  CString& operator+=(const CString& other);
  CString& operator+=(const char* text);
  CString& operator+=(char ch);
  friend CString operator+(const CString& a, const CString& b);
  friend CString operator+(const CString& a, const char* b);
  friend CString operator+(const char* a, const CString& b);
  friend CString operator+(const CString& a, char b);
  friend CString operator+(char a, const CString& b);

  // Comparison: < 0, 0, > 0 as strcmp. A null text compares as empty.
  int Compare(const char* text) const;
  int CompareNoCase(const char* text) const;
  friend bool operator==(const CString& a, const CString& b) { return a.text_ == b.text_; }
  friend bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
  friend bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
  friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
  friend bool operator!=(const CString& a, const char* b) { return !(a == b); }
  friend bool operator!=(const char* a, const CString& b) { return !(a == b); }
  friend bool operator<(const CString& a, const CString& b) { return a.text_ < b.text_; }

  // Searching: the index of the first match at or after start, -1 when there is none.
  int Find(char ch, int start = 0) const;
  int Find(const char* sub, int start = 0) const;
  int ReverseFind(char ch) const;
  int FindOneOf(const char* chars) const;

  // Pieces; counts are clamped to the text, never an error.
  CString Left(int count) const;
  CString Right(int count) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;

  // Changing in place.
  void MakeUpper();
  void MakeLower();
  void MakeReverse();
  int Replace(char from, char to);                 // number of characters replaced
  int Replace(const char* from, const char* to);   // number of pieces replaced
  int Remove(char ch);                             // number of characters removed
  int Insert(int index, const char* text);         // new length
  int Delete(int index, int count = 1);            // new length
  void TrimLeft();                                 // white space
  void TrimLeft(char ch);
  void TrimLeft(const char* chars);
  void TrimRight();
  void TrimRight(char ch);
  void TrimRight(const char* chars);
  void Trim() {
    TrimRight();
    TrimLeft();
  }

  // printf rules, any length.
  void Format(const char* format, ...) VT_PRINTF_FORMAT(2, 3);
  void FormatV(const char* format, va_list args) VT_PRINTF_FORMAT(2, 0);
  void AppendFormat(const char* format, ...) VT_PRINTF_FORMAT(2, 3);

 private:
  std::string text_;
};
