// Broken Shift-JIS (lone lead bytes, a lead byte at the end, bytes the code page leaves open)
// through the character helpers and the code page service: no read past the text, cuts on
// character boundaries, one UTF-16 unit per character counted, valid UTF-8 and UTF-16 out, and
// text converted back is code page 932 that converts the same way again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "newsd/content/StrictCp932.h"
#include "platform/posix/IconvCodepage.h"
#include "text/ShiftJis.h"

namespace {

bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t value = 0;
    if (c < 0x80) {
      length = 1;
      value = c;
    } else if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
      value = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      value = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      value = c & 0x07;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      value = (value << 6) | (next & 0x3F);
    }
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

bool IsUtf16(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] >= 0xDC00 && text[i] <= 0xDFFF) return false;
    if (text[i] >= 0xD800 && text[i] <= 0xDBFF) {
      if (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
      ++i;
    }
  }
  return true;
}

// The character boundaries of `text` as the helpers walk it.
bool EndsOnBoundary(std::string_view text, std::size_t end) {
  std::size_t pos = 0;
  while (pos < end) pos += shiftjis::CharLength(text, pos);
  return pos == end;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const IconvCodepage codepage;
  static const StrictCp932 strict(codepage);
  FuzzInput input(data, size);
  const std::size_t maxBytes = static_cast<std::size_t>(input.Number(0, 64));
  // A copy of exactly its length, so that AddressSanitizer sees any read past the end.
  const std::string text(input.Rest());

  std::size_t steps = 0;
  for (std::size_t pos = 0; pos < text.size(); ++steps) {
    const std::size_t length = shiftjis::CharLength(text, pos);
    FUZZ_CHECK(length == 1 || length == 2, "a character of neither one nor two bytes");
    FUZZ_CHECK(pos + length <= text.size(), "a character past the end of the text");
    pos += length;
  }
  const shiftjis::CharCount count = shiftjis::CountChars(text);
  FUZZ_CHECK(count.characters + (count.trailingLeadByte ? 1 : 0) == steps,
             "the count disagrees with the walk");

  const std::string_view cut = shiftjis::CutAtCharacter(text, maxBytes);
  FUZZ_CHECK(cut.data() == text.data() && cut.size() <= maxBytes,
             "the cut is not a start of the text within the bound");
  FUZZ_CHECK(text.size() <= maxBytes ? cut.size() == text.size() : cut.size() <= maxBytes,
             "a text within the bound was cut");
  FUZZ_CHECK(EndsOnBoundary(text, cut.size()), "the cut splits a character");
  if (cut.size() < text.size()) {
    FUZZ_CHECK(cut.size() + shiftjis::CharLength(text, cut.size()) > maxBytes,
               "the cut left out a character that fits");
  }

  const std::u16string utf16 = codepage.ToUtf16(text);
  FUZZ_CHECK(utf16.size() == steps, "not one UTF-16 unit per character");
  FUZZ_CHECK(IsUtf16(utf16), "broken UTF-16 from code page 932");
  const std::string utf8 = codepage.ToUtf8(text);
  FUZZ_CHECK(IsUtf8(utf8), "broken UTF-8 from code page 932");

  const std::string back = codepage.FromUtf8(utf8);
  FUZZ_CHECK(strict.ToUtf8(back).has_value(), "converted back into text that is not code page 932");
  FUZZ_CHECK(codepage.ToUtf8(back) == utf8, "converted back and forth, the text changed");
  FUZZ_CHECK(codepage.FromUtf16(utf16) == back, "UTF-16 and UTF-8 give different code page 932");
  // The input read as UTF-8, as feeds arrive: whatever it holds, the result is code page 932.
  FUZZ_CHECK(strict.ToUtf8(codepage.FromUtf8(text)).has_value(),
             "any UTF-8 gave text that is not code page 932");
  return 0;
}
