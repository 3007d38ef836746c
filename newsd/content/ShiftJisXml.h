#pragma once
// Turns a UTF-8 XML document into its code page 932 form for clients that want Shift_JIS. A
// character the code page lacks becomes a numeric character reference instead of "?", so the
// document still says what it said.
#include <string>
#include <string_view>

#include "services/Codepage.h"

class ShiftJisXml {
 public:
  explicit ShiftJisXml(const Codepage& codepage) : codepage_(codepage) {}

  // `utf8` must be valid UTF-8 whose non-ASCII characters stand only in text and attribute
  // values, where a character reference is allowed; the documents of this server are so.
  std::string FromUtf8(std::string_view utf8) const;

 private:
  const Codepage& codepage_;
};
