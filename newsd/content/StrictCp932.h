#pragma once
// Code page 932 to UTF-8 for text that arrives from outside: unlike the Codepage service, which
// puts "?" for what it cannot read, this refuses such text, so that nothing is stored altered.
#include <optional>
#include <string>
#include <string_view>

#include "services/Codepage.h"

class StrictCp932 {
 public:
  explicit StrictCp932(const Codepage& codepage) : codepage_(codepage) {}

  // Empty when the bytes are not a sequence of code page 932 characters: a lead byte without a
  // valid second byte, or a byte or pair the code page does not assign.
  std::optional<std::string> ToUtf8(std::string_view cp932) const;

 private:
  const Codepage& codepage_;
};
