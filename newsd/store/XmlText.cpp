/*
 * Decodes UTF-8 strictly and finds the first character that XML cannot carry. Problem walks the
 * text with DecodeAt and tests what it yields with IsChar.
 */
#include "newsd/store/XmlText.h"

#include <cstdint>
#include <cstdio>

bool XmlText::IsChar(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

XmlText::Decoded XmlText::DecodeAt(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {lead, 1, true};
  std::size_t length;
  std::uint32_t min;
  // C0 and C1 could start only overlong forms, and F5 and above would pass U+10FFFF, so both fall
  // to the invalid case.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, min = 0x10000;
  } else {
    return {0, 1, false};
  }
  if (at + length > text.size()) return {0, 1, false};
  // Keeps the lead byte's payload bits: for length 3 the mask is 0xFF >> 4, or 0x0F. EF BF BE thus
  // gives 0xF, then 0x3FF, then 0xFFFE.
  std::uint32_t c = lead & (0xFFu >> (length + 1));
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) return {0, 1, false};
    c = c << 6 | (next & 0x3Fu);
  }
  // Refuses overlong forms: E0 80 80 decodes to 0, below the 0x800 that a three-byte sequence must
  // reach.
  if (c < min || c > 0x10FFFF) return {0, 1, false};
  // Half of a surrogate pair, as a converter from UTF-16 leaves an unpaired one: named, so the
  // refusal can say which character it was.
  if (c >= 0xD800 && c <= 0xDFFF) return {c, length, false};
  return {c, length, true};
}

std::optional<std::string> XmlText::Problem(std::string_view utf8) {
  std::size_t character = 1;
  for (std::size_t at = 0; at < utf8.size(); ++character) {
    const Decoded decoded = DecodeAt(utf8, at);
    at += decoded.length;
    if (decoded.valid && IsChar(decoded.character)) continue;
    const std::string where = " at character " + std::to_string(character);
    // Zero alone does not mean bad bytes: a real NUL decodes as valid and is reported below as
    // U+0000.
    if (!decoded.valid && decoded.character == 0) return "bytes that are not UTF-8" + where;
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(decoded.character));
    const bool surrogate = decoded.character >= 0xD800 && decoded.character <= 0xDFFF;
    return std::string(name) + (surrogate ? " (half of a surrogate pair)" : "") + where;
  }
  return std::nullopt;
}
