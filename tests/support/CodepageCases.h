#pragma once
// What every code page 932 service must do, whatever the platform's tables: the program's
// literals, Japanese text round trips, and one "?" for each character the target cannot hold.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "services/Codepage.h"
#include "text/Literals.h"

namespace codepage_cases {

struct Literal {
  const char* name;
  std::string_view cp932;
  const char* utf8;
};

inline const Literal kLiterals[] = {
#include "unit/text/LiteralsTable.inc"
};

inline void ExpectRoundTrips(const Codepage& codepage) {
  const struct {
    const char* utf8;
    std::string cp932;
  } cases[] = {
      {"", ""},           {"abc", "abc"},
      {"あ", "\x82\xa0"}, {"～", "\x81\x60"},  // the wave dash as Windows maps it
      {"①", "\x87\x40"},                       // NEC special characters
      {"髙", "\xfb\xfc"},                      // IBM extension
      {"ｱ", "\xb1"},      {"表示", "\x95\x5c\x8e\xa6"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(codepage.FromUtf8(c.utf8), c.cp932) << c.utf8;
    EXPECT_EQ(codepage.ToUtf8(c.cp932), c.utf8) << c.utf8;
    EXPECT_EQ(codepage.FromUtf16(codepage.ToUtf16(c.cp932)), c.cp932) << c.utf8;
  }
  EXPECT_EQ(codepage.ToUtf16("\x82\xa0"
                             "a"),
            u"あa");
}

inline void ExpectQuestionMarks(const Codepage& codepage) {
  EXPECT_EQ(codepage.FromUtf8("a😀b"), "a?b");
  EXPECT_EQ(codepage.FromUtf8("한글"), "??");
  EXPECT_EQ(codepage.FromUtf16(u"x\U0001F600y"), "x?y");
  EXPECT_EQ(codepage.FromUtf8("a\xff"
                              "b"),
            "a?b");                           // not UTF-8 at all
  EXPECT_EQ(codepage.ToUtf8("a\x82"), "a?");  // a lone lead byte at the end
}

// A lead byte without its trail byte (a text cut by byte count) is one "?", and the byte after it
// is kept: a title cut before "</title>" must not take the "<" with it.
inline void ExpectLoneLeadBytes(const Codepage& codepage) {
  const struct {
    std::string cp932;
    const char* utf8;
  } cases[] = {
      {"\x83<", "?<"},
      {"\x83</title>", "?</title>"},
      {"\x83 x", "? x"},
      {"\x83"
       "1",
       "?1"},
      {"\x83"
       "a",
       "ヂ"},  // an ASCII letter can trail a lead byte: they make one character
      {"a\x83", "a?"},
      {"\x83\x7f", "?\x7f"},
      {"\x83\x83\x40", "ャ@"},  // so can another lead byte
      {"\x83\x5e\x83\x43\x83\x67\x83 x", "タイト? x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(codepage.ToUtf8(c.cp932), c.utf8) << c.utf8;
    EXPECT_EQ(codepage.FromUtf16(codepage.ToUtf16(c.cp932)), codepage.FromUtf8(c.utf8)) << c.utf8;
  }
}

}  // namespace codepage_cases
