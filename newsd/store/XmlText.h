#pragma once
// The characters an XML 1.0 document can carry (its Char production: tab, line feed, carriage
// return, U+0020–U+D7FF, U+E000–U+FFFD and U+10000–U+10FFFF). One character outside it makes the
// whole feed ill-formed, and a reader then drops every item, so such text is refused where it is
// typed and never written.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class XmlText {
 public:
  struct Decoded {
    char32_t character = 0;
    std::size_t length = 0;  // bytes taken
    // False for bytes that are not UTF-8; a surrogate's three bytes still give its code point.
    bool valid = false;
  };

  static bool IsChar(char32_t character);
  // The UTF-8 sequence at `at` (< text.size()); an invalid one takes one byte.
  static Decoded DecodeAt(std::string_view text, std::size_t at);
  // Why `utf8` cannot go into a feed, such as "U+FFFE at character 3" or "bytes that are not
  // UTF-8 at character 1"; empty when every character can.
  static std::optional<std::string> Problem(std::string_view utf8);
};
