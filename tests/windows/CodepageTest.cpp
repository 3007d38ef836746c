// Code page 932 through the Windows conversions: the same cases as the Linux service, one "?"
// for each character the target cannot hold, and the program's literals.
#include <gtest/gtest.h>

#include "platform/win32/Win32Codepage.h"
#include "support/CodepageCases.h"

namespace {

using codepage_cases::kLiterals;

TEST(Win32Codepage, LiteralsAreTheCodePage932FormOfTheirText) {
  Win32Codepage codepage;
  for (const auto& literal : kLiterals) {
    EXPECT_EQ(codepage.FromUtf8(literal.utf8), literal.cp932) << literal.name;
    EXPECT_EQ(codepage.ToUtf8(literal.cp932), literal.utf8) << literal.name;
  }
}

TEST(Win32Codepage, RoundTripsJapaneseText) { codepage_cases::ExpectRoundTrips(Win32Codepage()); }

TEST(Win32Codepage, UnrepresentableCharactersBecomeOneQuestionMarkEach) {
  codepage_cases::ExpectQuestionMarks(Win32Codepage());
}

TEST(Win32Codepage, ALeadByteWithoutItsTrailByteIsOneQuestionMark) {
  codepage_cases::ExpectLoneLeadBytes(Win32Codepage());
}

}  // namespace
