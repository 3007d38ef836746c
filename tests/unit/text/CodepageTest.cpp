#include <gtest/gtest.h>

#include "platform/posix/IconvCodepage.h"
#include "text/Literals.h"

namespace {

struct Literal {
  const char* name;
  std::string_view cp932;
  const char* utf8;
};

const Literal kLiterals[] = {
#include "unit/text/LiteralsTable.inc"
};

TEST(Literals, AreTheCodePage932FormOfTheirText) {
  IconvCodepage codepage;
  for (const auto& literal : kLiterals) {
    EXPECT_EQ(codepage.FromUtf8(literal.utf8), literal.cp932) << literal.name;
  }
}

TEST(IconvCodepage, RoundTripsJapaneseText) {
  IconvCodepage codepage;
  struct Case {
    const char* utf8;
    std::string cp932;
  } cases[] = {
      {"", ""},
      {"abc", "abc"},
      {"あ", "\x82\xa0"},
      {"～", "\x81\x60"},   // the wave dash as Windows maps it
      {"①", "\x87\x40"},   // NEC special characters
      {"髙", "\xfb\xfc"},   // IBM extension
      {"ｱ", "\xb1"},
      {"表示", "\x95\x5c\x8e\xa6"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(codepage.FromUtf8(c.utf8), c.cp932) << c.utf8;
    EXPECT_EQ(codepage.ToUtf8(c.cp932), c.utf8) << c.utf8;
    EXPECT_EQ(codepage.FromUtf16(codepage.ToUtf16(c.cp932)), c.cp932) << c.utf8;
  }
  EXPECT_EQ(codepage.ToUtf16("\x82\xa0" "a"), u"あa");
  // The JIS wave dash has no code of its own in code page 932; it takes the Windows one.
  EXPECT_EQ(codepage.FromUtf8("〜"), "\x81\x60");
}

TEST(IconvCodepage, UnrepresentableCharactersBecomeQuestionMarks) {
  IconvCodepage codepage;
  EXPECT_EQ(codepage.FromUtf8("a😀b"), "a?b");
  EXPECT_EQ(codepage.FromUtf8("한글"), "??");
  EXPECT_EQ(codepage.FromUtf16(u"x\U0001F600y"), "x?y");
  EXPECT_EQ(codepage.FromUtf8("a\xff" "b"), "a?b");  // not UTF-8 at all
  EXPECT_EQ(codepage.ToUtf8("a\x82"), "a?");        // a lone lead byte at the end
}

}  // namespace
