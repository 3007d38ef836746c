// The server's text handling: form decoding, strict code page 932 and JSON lines.
#include <gtest/gtest.h>

#include "newsd/FormBody.h"
#include "newsd/JsonText.h"
#include "newsd/StrictCp932.h"
#include "platform/posix/IconvCodepage.h"

namespace {

TEST(FormBody, DecodesPlusAndEscapesAndRefusesBrokenEscapes) {
  // An empty optional means refusal and differs from the empty text, which decodes to itself. The
  // row with %00 gives its length, 2, because a string built from the bare literal would end at
  // the zero byte.
  const struct {
    const char* text;
    std::optional<std::string> decoded;
  } cases[] = {
      {"", ""},
      {"a+b", "a b"},
      {"%2B%2b", "++"},
      {"%00%FF", std::string("\0\xff", 2)},
      {"%3CNewLine%3E", "<NewLine>"},
      {"%", std::nullopt},
      {"%4", std::nullopt},
      {"%4G", std::nullopt},
      {"ab%", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormBody::Decode(c.text), c.decoded) << c.text;
  }
}

TEST(FormBody, SplitsFieldsAndRefusesDuplicates) {
  using Fields = std::map<std::string, std::string>;
  // Empty pieces, as between "&&" and after the last "&", are skipped. A name without "=" gets an
  // empty value, and only the first "=" splits, so "d=x=y" keeps "x=y".
  EXPECT_EQ(FormBody::Parse("a=1&b=&c&&d=x=y&"),
            (Fields{{"a", "1"}, {"b", ""}, {"c", ""}, {"d", "x=y"}}));
  EXPECT_EQ(FormBody::Parse("%61=1"), (Fields{{"a", "1"}}));
  // Names are compared after decoding: %61 is "a", so this is a duplicate.
  EXPECT_EQ(FormBody::Parse("a=1&%61=2"), std::nullopt);
  EXPECT_EQ(FormBody::Parse("a=%zz"), std::nullopt);
}

TEST(StrictCp932, DecodesCodePage932AndRefusesEverythingElse) {
  IconvCodepage codepage;
  StrictCp932 cp932(codepage);
  // One bad byte refuses the whole text: 82 A0 82 gives nothing, although its first pair alone is
  // あ.
  const struct {
    std::string bytes;
    std::optional<std::string> utf8;
  } cases[] = {
      {"", ""},
      {"a?b\r\n", "a?b\r\n"},
      {"\x82\xa0", "あ"},
      {"\x87\x40\x81\x60\xb1", "①～ｱ"},
      {"\x95\x5c", "表"},  // second byte 0x5C, the backslash
      {"\x82", std::nullopt},
      {"\x82\xa0\x82", std::nullopt},
      {"\x81?", std::nullopt},
      {"\x81\x7f", std::nullopt},
      {"\x85\x40", std::nullopt},
      {"\xa0", std::nullopt},
      {"\xfd", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cp932.ToUtf8(c.bytes), c.utf8) << ::testing::PrintToString(c.bytes);
  }
}

TEST(JsonText, WritesOneAnswerAsAnObject) {
  StoredAnswer answer{"あ\"\\", "a b\r<NewLine>\x01\t\n", 1349571600, "127.0.0.1"};
  EXPECT_EQ(JsonText::Answer(answer),
            "{\"question\":\"あ\\\"\\\\\",\"answer\":\"a b\\r<NewLine>\\u0001\\t\\n\","
            "\"time\":\"2012-10-07T01:00:00Z\",\"from\":\"127.0.0.1\"}");
}

}  // namespace
