/*
 * Copies ASCII bytes as they are and hands each unbroken run of non-ASCII text to the code page
 * service as a whole. When the answer shows a loss, the run is walked again one UTF-8 sequence at
 * a time, and whatever has no counterpart is written as a hexadecimal reference built from its
 * code point.
 */
#include "newsd/content/ShiftJisXml.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {

// Judges by the lead byte alone: 0xE3 gives 3, and a stray continuation byte such as 0x80 gives 1,
// so the walk still moves forward.
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

std::uint32_t CodePoint(std::string_view sequence) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(sequence[i]); };
  switch (sequence.size()) {
    case 2:
      return (byte(0) & 0x1Fu) << 6 | (byte(1) & 0x3Fu);
    case 3:
      return (byte(0) & 0x0Fu) << 12 | (byte(1) & 0x3Fu) << 6 | (byte(2) & 0x3Fu);
    case 4:
      // The bytes F0 9F 98 80 give 0x1F000 | 0x600, which is U+1F600.
      return (byte(0) & 0x07u) << 18 | (byte(1) & 0x3Fu) << 12 | (byte(2) & 0x3Fu) << 6 |
             (byte(3) & 0x3Fu);
    default:
      return byte(0);
  }
}

std::string CharacterReference(std::uint32_t codePoint) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "&#x%X;", static_cast<unsigned>(codePoint));
  return buffer;
}

}  // namespace

std::string ShiftJisXml::FromUtf8(std::string_view utf8) const {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    if (static_cast<unsigned char>(utf8[i]) < 0x80) {
      out.push_back(utf8[i++]);
      continue;
    }
    // Convert a whole run of non-ASCII text at once; only a run that lost characters is done
    // again one character at a time to find them. A non-ASCII character never converts to "?".
    std::size_t end = i;
    while (end < utf8.size() && static_cast<unsigned char>(utf8[end]) >= 0x80) ++end;
    const std::string_view run = utf8.substr(i, end - i);
    std::string converted = codepage_.FromUtf8(run);
    if (converted.find('?') == std::string::npos) {
      out += converted;
    } else {
      std::size_t k = 0;
      while (k < run.size()) {
        // The minimum keeps a sequence cut off at the end of the run from reaching past it.
        const std::size_t length =
            std::min(SequenceLength(static_cast<unsigned char>(run[k])), run.size() - k);
        const std::string_view sequence = run.substr(k, length);
        const std::string one = codepage_.FromUtf8(sequence);
        out += one == "?" ? CharacterReference(CodePoint(sequence)) : one;
        k += length;
      }
    }
    i = end;
  }
  return out;
}
