// MvString: the engine's string, a CString with the few text operations the engine needs.
#pragma once

#include "vantor/cstring.h"

class MvString : public CString {
 public:
  // strtok directions.
  static constexpr int FROM_FRONT = 0;
  static constexpr int FROM_BACK = 1;

  using CString::CString;
  MvString() = default;
  MvString(const CString& text) : CString(text) {}  // NOLINT: implicit, as CString results convert
  using CString::operator=;

  // Equal texts, ignoring the case of ASCII letters. A null text counts as empty.
  bool equi(const char* other) const;

  // Removes the next token and answers it. FROM_FRONT: delimiters at the front are skipped, the
  // token runs up to the next delimiter, and the text keeps what follows that one delimiter.
  // FROM_BACK is the mirror image: the last token goes, with the one delimiter before it. When
  // only delimiters are left, the answer is empty and so becomes the text. An unknown direction
  // answers empty and changes nothing; null delimiters count as none.
  MvString strtok(const char* delimiters, int direction = FROM_FRONT);

  // ASCII letters to upper case, in place.
  MvString& toupper();

  // Makes the text end in suffix: appends it unless the text already ends in it ("a\\" stays,
  // "a" becomes "a\\"). An empty or null suffix changes nothing.
  MvString& terminate(const char* suffix);

 private:
  void Assign(const char* text, int length);
};
