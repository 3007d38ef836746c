// The server's text handling: form decoding, strict code page 932, JSON lines and the text a
// feed can carry.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "newsd/content/JsonText.h"
#include "newsd/content/RssWriter.h"
#include "newsd/content/StrictCp932.h"
#include "newsd/http/FormBody.h"
#include "newsd/store/XmlText.h"
#include "platform/posix/IconvCodepage.h"

namespace {

// Fields split at the first "=", so "d=x=y" gives the value "x=y". Empty pieces between separators
// are dropped, and a name without "=" gets an empty value.
TEST(FormBody, SplitsFieldsAndRefusesDuplicates) {
  using Fields = std::map<std::string, std::string>;
  EXPECT_EQ(FormBody::Parse("a=1&b=&c&&d=x=y&"),
            (Fields{{"a", "1"}, {"b", ""}, {"c", ""}, {"d", "x=y"}}));
  EXPECT_EQ(FormBody::Parse("%61=1"), (Fields{{"a", "1"}}));
  // Names are compared after decoding: %61 is "a", so this is a duplicate and the whole body is
  // refused.
  EXPECT_EQ(FormBody::Parse("a=1&%61=2"), std::nullopt);
  EXPECT_EQ(FormBody::Parse("a=%zz"), std::nullopt);
}

// One bad byte refuses the whole input; nothing is replaced or skipped.
TEST(StrictCp932, DecodesCodePage932AndRefusesEverythingElse) {
  IconvCodepage codepage;
  StrictCp932 cp932(codepage);
  // The refused rows cover a lead byte without its second byte, second bytes outside the valid
  // range (0x3F and 0x7F), an unassigned pair, and single bytes that stand for no character.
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
  // The line breaks inside the answer must come out as escapes, so that one answer stays on one
  // line. The text <NewLine> is ordinary text and passes unchanged.
  StoredAnswer answer{"あ\"\\", "a b\r<NewLine>\x01\t\n", 1349571600, "127.0.0.1"};
  EXPECT_EQ(JsonText::Answer(answer),
            "{\"question\":\"あ\\\"\\\\\",\"answer\":\"a b\\r<NewLine>\\u0001\\t\\n\","
            "\"time\":\"2012-10-07T01:00:00Z\",\"from\":\"127.0.0.1\"}");
}

// Positions count characters from 1, not bytes: 新作 takes six bytes, yet the character after it is
// number 3. The first row holds the characters at the edges of the permitted ranges.
TEST(XmlText, NamesTheFirstCharacterAFeedCannotCarry) {
  const struct {
    std::string text;
    std::optional<std::string> problem;
  } cases[] = {
      {"お知らせ\t1\r\n2 \uD7FF\uE000\uFFFD\U0001F600\U0010FFFF", std::nullopt},
      {"", std::nullopt},
      {"新作\uFFFE", "U+FFFE at character 3"},
      {"\uFFFF", "U+FFFF at character 1"},
      {"a\x01", "U+0001 at character 2"},
      {std::string("a\0b", 3), "U+0000 at character 2"},
      {"a\x1F\uFFFE", "U+001F at character 2"},
      {"あ\xED\xA0\xBD", "U+D83D (half of a surrogate pair) at character 2"},
      {"\xED\xBF\xBF", "U+DFFF (half of a surrogate pair) at character 1"},
      {"ab\x82\xA0", "bytes that are not UTF-8 at character 3"},
      {"\xC0\xAF", "bytes that are not UTF-8 at character 1"},
      {"\xE3\x81", "bytes that are not UTF-8 at character 1"},
      {"\xF4\x90\x80\x80", "bytes that are not UTF-8 at character 1"},
  };
  for (const auto& c : cases) EXPECT_EQ(XmlText::Problem(c.text), c.problem) << c.text;
}

// A carriage return is written as &#13; because a parser would otherwise fold it into the newline.
// Characters XML forbids become U+FFFD: one for an encoded surrogate, but one for each stray byte.
TEST(RssWriter, EscapesMarkupAndWritesNoCharacterXmlCannotCarry) {
  const std::pair<std::string, std::string> cases[] = {
      {"<a href=\"x\">&'</a>", "&lt;a href=&quot;x&quot;&gt;&amp;&apos;&lt;/a&gt;"},
      {"]]>", "]]&gt;"},
      {"1\r\n2\t3", "1&#13;\n2\t3"},
      {"春\U0001F600", "春\U0001F600"},
      {"a\x01z", "a\uFFFDz"},
      {"a\uFFFEb\uFFFF", "a\uFFFDb\uFFFD"},
      {"a\xED\xA0\x80z", "a\uFFFDz"},
      {"a\x82\xA0", "a\uFFFD\uFFFD"},
  };
  for (const auto& [text, escaped] : cases) EXPECT_EQ(RssWriter::Escape(text), escaped) << text;
}

}  // namespace
