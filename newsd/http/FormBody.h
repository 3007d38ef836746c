#pragma once
// A strict reader of application/x-www-form-urlencoded bodies: '+' is a blank, %XX a byte, and
// anything it cannot read for certain is refused rather than guessed.
#include <map>
#include <optional>
#include <string>
#include <string_view>

class FormBody {
 public:
  // The fields by name, values as raw decoded bytes (no character set applied). Empty when a
  // percent escape is broken or a field name appears twice: a duplicated field leaves it open
  // which value the sender meant.
  static std::optional<std::map<std::string, std::string>> Parse(std::string_view body);
};
