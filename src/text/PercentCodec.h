#pragma once
// Percent-encoding, byte by byte, in the three forms the programs send, and the decoding of forms
// and queries. Escapes are written with upper-case hexadecimal digits.
#include <optional>
#include <string>
#include <string_view>

class PercentCodec {
 public:
  // Every byte "%XX", unreserved ones too: the tweet intent always received them so.
  static std::string EncodeEveryByte(std::string_view bytes);
  // application/x-www-form-urlencoded: letters, digits, "-", "." and "_" stay, a blank becomes
  // "+", every other byte "%XX" (a double-byte character is two such bytes).
  static std::string EncodeForm(std::string_view bytes);
  // A query value: the unreserved characters (letters, digits, "-", ".", "_", "~") stay, every
  // other byte "%XX", a blank included.
  static std::string EncodeQueryValue(std::string_view bytes);

  // A form field: "+" is a blank; nothing for a "%" without two hexadecimal digits after it.
  static std::optional<std::string> DecodeForm(std::string_view text);
  // A query read leniently: "+" is a blank, a broken escape stays as it was sent, as browsers
  // leave it.
  static std::string DecodeQuery(std::string_view text);
};
