#include "text/ShiftJis.h"

#include <gtest/gtest.h>

namespace {

TEST(ShiftJis, LeadBytesAreTheTwoRanges) {
  for (int c = 0; c < 256; ++c) {
    bool expected = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    EXPECT_EQ(shiftjis::IsLeadByte(static_cast<unsigned char>(c)), expected) << c;
  }
}

TEST(ShiftJis, CountsCharactersNotBytes) {
  struct Case {
    std::string text;
    std::size_t characters;
    bool trailingLead;
  } cases[] = {
      {"", 0, false},
      {"abc", 3, false},
      {"\x82\xa0", 1, false},  // あ
      {"a\x82\xa0"
       "b",
       3, false},                      // aあb
      {"\x82\xa0\x82", 1, true},       // あ then a lone lead byte
      {"\x81", 0, true},               // only a lead byte
      {"\xb1\xb2", 2, false},          // half-width katakana are single bytes
      {"\x81\x5c\x95\x5c", 2, false},  // second bytes in the ASCII range
      {"\xe0\x40\xfc\x40", 2, false},  // the upper lead range
      {"\xa0\xfd\xfe\xff", 4, false},  // bytes that lead nothing
      // A lead byte before a byte that cannot trail it is a character of its own.
      {"\x83<", 2, false},
      {"\x83 x", 3, false},
      {"\x83\x7f\x83\xfd", 4, false},
      {"\x83\x83\x40", 2, false},  // a lead byte is a trail byte too
  };
  for (const auto& c : cases) {
    auto count = shiftjis::CountChars(c.text);
    EXPECT_EQ(count.characters, c.characters) << c.text;
    EXPECT_EQ(count.trailingLeadByte, c.trailingLead) << c.text;
  }
}

TEST(ShiftJis, CutsOnlyBetweenCharacters) {
  struct Case {
    std::string text;
    std::size_t maxBytes;
    std::string kept;
  } cases[] = {
      {"abc", 5, "abc"},
      {"abc", 2, "ab"},
      {"a\x82\xa0", 2, "a"},  // not inside あ
      {"a\x82\xa0", 3, "a\x82\xa0"},
      {"\x83<b", 1, "\x83"},  // a broken lead byte is a character of one byte
      {"\x82\xa0", 0, ""},
      // Kanji whose trail bytes are lead bytes too: only the walk from the start pairs them.
      {"a\x88\x9f\x88\x9f", 4, "a\x88\x9f"},
      {"\x88\x9f\x88\x9f\x88\x9f", 3, "\x88\x9f"},
      {"\x82\xa0\x88\x9f\x88", 4, "\x82\xa0\x88\x9f"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shiftjis::CutAtCharacter(c.text, c.maxBytes), c.kept) << c.text << " " << c.maxBytes;
  }
}

}  // namespace
