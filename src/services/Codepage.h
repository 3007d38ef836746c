#pragma once
// The code page service: Shift-JIS (code page 932) text to and from Unicode. Characters that the
// target cannot hold come out as "?".
#include <string>
#include <string_view>

class Codepage {
 public:
  virtual ~Codepage() = default;
  virtual std::u16string ToUtf16(std::string_view cp932) const = 0;
  virtual std::string FromUtf16(std::u16string_view utf16) const = 0;
  virtual std::string ToUtf8(std::string_view cp932) const = 0;
  virtual std::string FromUtf8(std::string_view utf8) const = 0;
};
