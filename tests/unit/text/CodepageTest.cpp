#include <gtest/gtest.h>

#include "platform/posix/IconvCodepage.h"
#include "support/CodepageCases.h"

namespace {

using codepage_cases::kLiterals;

TEST(Literals, AreTheCodePage932FormOfTheirText) {
  IconvCodepage codepage;
  for (const auto& literal : kLiterals) {
    EXPECT_EQ(codepage.FromUtf8(literal.utf8), literal.cp932) << literal.name;
  }
}

TEST(IconvCodepage, RoundTripsJapaneseText) {
  IconvCodepage codepage;
  codepage_cases::ExpectRoundTrips(codepage);
  // The JIS wave dash has no code of its own in code page 932; it takes the Windows one.
  EXPECT_EQ(codepage.FromUtf8("〜"), "\x81\x60");
}

TEST(IconvCodepage, UnrepresentableCharactersBecomeQuestionMarks) {
  codepage_cases::ExpectQuestionMarks(IconvCodepage());
}

TEST(IconvCodepage, ALeadByteWithoutItsTrailByteIsOneQuestionMark) {
  codepage_cases::ExpectLoneLeadBytes(IconvCodepage());
}

}  // namespace
