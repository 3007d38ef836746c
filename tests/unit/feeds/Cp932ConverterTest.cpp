#include "feeds/Cp932Converter.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/posix/IconvCodepage.h"

namespace {

// Every lead byte before every trail byte, then every byte alone or as a lead byte with nothing
// to trail it: code points, unmapped pairs and broken characters alike.
std::string EveryCharacter() {
  std::string out;
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
    for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
      out += static_cast<char>(lead);
      out += static_cast<char>(trail);
    }
    out += ' ';
  }
  for (unsigned byte = 0; byte <= 0xFF; ++byte) {
    out += static_cast<char>(byte);
    out += ' ';
  }
  return out;
}

TEST(Cp932Converter, ConvertsEveryCharacterAsTheCodePageServiceDoes) {
  const IconvCodepage codepage;
  const Cp932Converter converter(codepage);
  const std::string cp932 = EveryCharacter();
  std::string utf8;
  converter.ToUtf8(cp932, utf8);
  EXPECT_EQ(utf8, codepage.ToUtf8(cp932));
  // Back again, with characters code page 932 lacks (one, two, three and four bytes of UTF-8),
  // broken UTF-8 (a kana with a stray continuation byte after it among it), and a lone lead
  // byte at the very end.
  const std::string back = codepage.ToUtf8(cp932) +
                           "\xc3\xa9\xe2\x82\xac\xef\xbf\xbd\xf0\x9f\x98\x80"
                           "\xe3\x81\xe3\x81\x82\xc0\x80\xed\xa0\x80\xff"
                           "\xe3\x81\x82\x80\xe3\x81\x82\xe3";
  std::string cp932Back;
  converter.FromUtf8(back, back.size(), cp932Back);
  EXPECT_EQ(cp932Back, codepage.FromUtf8(back));
}

TEST(Cp932Converter, ConvertsBackWholeCharactersUntilItHasEnough) {
  const IconvCodepage codepage;
  const Cp932Converter converter(codepage);
  struct Case {
    std::string utf8;
    std::size_t enough;
    std::string cp932;
  } cases[] = {
      {"abcdef", 4, "abcd"},
      // あい: two bytes each; the character that reaches "enough" is taken whole.
      {"\xe3\x81\x82\xe3\x81\x84", 1, "\x82\xa0"},
      {"\xe3\x81\x82\xe3\x81\x84", 3, "\x82\xa0\x82\xa2"},
      {"a\xe3\x81\x82", 8, "a\x82\xa0"},
      {"", 4, ""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.utf8);
    std::string out = "left over";
    converter.FromUtf8(test.utf8, test.enough, out);
    EXPECT_EQ(out, test.cp932);
  }
}

}  // namespace
