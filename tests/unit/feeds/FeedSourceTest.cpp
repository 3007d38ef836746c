/*
 * Checks how a feed's body is handed out piece by piece: Shift_JIS is converted to UTF-8 on the
 * way, other encodings pass unchanged or are refused, and a cancelled source stops. Next() gives a
 * piece, an empty piece at the end, or nothing when the source was refused or cancelled; Refused()
 * and Cancelled() tell those two apart. Drain runs that loop to its end for the tests that compare
 * whole documents.
 */
#include "feeds/FeedSource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "platform/posix/IconvCodepage.h"

namespace {

// Wide enough for the small documents here, so that a refusal comes from the encoding and not from
// the amount of markup.
constexpr MarkupGuard::Limits kSourceLimits{64, 100000, 100000, 1 << 20};

std::string Repeat(const std::string& piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// Every piece the source hands out, joined; nothing when it refused.
std::optional<std::string> Drain(FeedSource& source) {
  // An empty piece means the end and a missing one a refusal, so text gathered before a refusal is
  // thrown away.
  std::string all;
  for (;;) {
    const std::optional<std::string_view> piece = source.Next();
    if (!piece) return std::nullopt;
    if (piece->empty()) return all;
    // Three is the worst growth: a half-width katakana is one byte in Shift_JIS and three in
    // UTF-8. EXPECT is used because ASSERT cannot stand in a function that returns a value.
    EXPECT_LE(piece->size(), FeedSource::kPieceBytes * 3);
    all += *piece;
  }
}

TEST(FeedSource, ShiftJisComesOutAsTheWholeDocumentConvertedAtOnce) {
  const IconvCodepage codepage;
  const Cp932Converter cp932(codepage);
  const std::string head = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><r>";
  const std::size_t piece = FeedSource::kPieceBytes;
  // The filler is sized so that head and filler end one byte before the cut; the next character's
  // first byte is then the last one of the piece. The final body ends in a lead byte with nothing
  // after it.
  const std::string cases[] = {
      // A two-byte character across the first cut, in a run with no single-byte character.
      head + std::string(piece - head.size() - 1, 'x') + Repeat("\x82\xa0", piece) + "</r>",
      head + Repeat("\x82\xa0", piece + 7) + "</r>",
      // Half-width katakana (one byte, three in UTF-8) up to the cut, a lone lead byte on it.
      head + Repeat("\xb1", piece - head.size() - 1) + "\x83" + "<x/>\x83" + "</r>",
      head + Repeat("\x82\xa0", 40000) + "\x83",
  };
  for (const std::string& body : cases) {
    FeedSource source(body, cp932, kSourceLimits);
    // The pieces are already converted, although the declaration inside the text still says
    // Shift_JIS.
    EXPECT_EQ(source.Encoding(), "UTF-8");
    const std::optional<std::string> drained = Drain(source);
    ASSERT_TRUE(drained.has_value());
    EXPECT_EQ(*drained, codepage.ToUtf8(body));
  }
}

TEST(FeedSource, OtherEncodingsPassAsTheyAreOrAreRefusedWhenMarkupCannotBeSeen) {
  const IconvCodepage codepage;
  const Cp932Converter cp932(codepage);
  using namespace std::string_literals;
  // The body is a std::string made from "s" literals, since a plain literal would end at its first
  // zero byte. An octal escape takes three digits at most, so \0001 is a zero byte followed by
  // "1".
  struct Case {
    std::string body;
    bool passes;
  } cases[] = {
      {"<r/>", true},
      {"<?xml version=\"1.0\" encoding=\"EUC-JP\"?><r>\xa4\xa2</r>", true},
      {"<?xml version='1.0' encoding='iso-8859-1'?><r/>", true},
      {"\xFF\xFE<\0r\0/\0>\0"s, true},
      {"<\0?\0x\0m\0l\0 \0v\0e\0r\0s\0i\0o\0n\0=\0'\0001\0.\0000\0'\0?\0>\0<\0r\0/\0>\0"s, true},
      // Encodings whose characters can hold the bytes of "<", "=" or a quote.
      {"<?xml version=\"1.0\" encoding=\"ISO-2022-JP\"?><r/>", false},
      {"<?xml version=\"1.0\" encoding=\"UTF-16LE\"?><r/>", false},
      {"\xFF\xFE<\0?\0x\0m\0l\0 \0e\0n\0c\0o\0d\0i\0n\0g\0=\0'\0l\0a\0t\0i\0n\0001\0'\0?\0>\0"s,
       false},
      {"\0\0\0<\0\0\0r\0\0\0/\0\0\0>"s, false},
      {"\x4C\x6F\xA7\x94\x93\x40", false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.body);
    FeedSource source(test.body, cp932, kSourceLimits);
    EXPECT_EQ(source.Encoding(), "");
    const std::optional<std::string> drained = Drain(source);
    EXPECT_EQ(drained.has_value(), test.passes);
    EXPECT_EQ(source.Refused(), !test.passes);
    if (test.passes) {
      EXPECT_EQ(*drained, test.body);
    }
  }
}

TEST(FeedSource, HandsOutNothingMoreOnceCancelled) {
  const IconvCodepage codepage;
  const Cp932Converter cp932(codepage);
  // Longer than three pieces, so there is still text to hand out when the flag is set after the
  // first.
  const std::string body = "<r>" + std::string(3 * FeedSource::kPieceBytes, 'x') + "</r>";
  std::atomic<bool> cancel{false};
  FeedSource source(body, cp932, kSourceLimits, &cancel);
  ASSERT_TRUE(source.Next().has_value());
  cancel = true;
  EXPECT_FALSE(source.Next().has_value());
  EXPECT_TRUE(source.Cancelled());
  EXPECT_FALSE(source.Refused());
}

}  // namespace
