#include "newsd/content/StrictCp932.h"

#include <algorithm>

namespace {

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

bool IsTrailByte(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

}  // namespace

std::optional<std::string> StrictCp932::ToUtf8(std::string_view cp932) const {
  for (std::size_t i = 0; i < cp932.size(); ++i) {
    if (!IsLeadByte(static_cast<unsigned char>(cp932[i]))) continue;
    if (i + 1 >= cp932.size() || !IsTrailByte(static_cast<unsigned char>(cp932[i + 1]))) {
      return std::nullopt;
    }
    ++i;
  }
  // The service turns each character it cannot convert into one "?". A second byte is never
  // 0x3F, so after the check above every "?" of the input is a character of its own, and any
  // extra "?" in the output marks a byte or pair that the code page leaves unassigned.
  std::string utf8 = codepage_.ToUtf8(cp932);
  if (std::count(utf8.begin(), utf8.end(), '?') != std::count(cp932.begin(), cp932.end(), '?')) {
    return std::nullopt;
  }
  return utf8;
}
