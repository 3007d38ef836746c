#include "text/PercentCodec.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(PercentCodec, EncodesInEachFormByteByByte) {
  const struct {
    std::string bytes;
    const char* everyByte;
    const char* form;
    const char* queryValue;
  } cases[] = {
      {"", "", "", ""},
      {"aZ09-._", "%61%5A%30%39%2D%2E%5F", "aZ09-._", "aZ09-._"},
      {"a b\r\n", "%61%20%62%0D%0A", "a+b%0D%0A", "a%20b%0D%0A"},
      {"+~*%&=", "%2B%7E%2A%25%26%3D", "%2B%7E%2A%25%26%3D", "%2B~%2A%25%26%3D"},
      {"\x82\xa0", "%82%A0", "%82%A0", "%82%A0"},  // あ in code page 932: both bytes escaped
      {"\x83\x5c", "%83%5C", "%83%5C", "%83%5C"},  // ソ: a trail byte that is "\" in ASCII
      {"\xe3\x83\x84", "%E3%83%84", "%E3%83%84", "%E3%83%84"},  // ツ in UTF-8
      {std::string("\0\xff", 2), "%00%FF", "%00%FF", "%00%FF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PercentCodec::EncodeEveryByte(c.bytes), c.everyByte) << c.bytes;
    EXPECT_EQ(PercentCodec::EncodeForm(c.bytes), c.form) << c.bytes;
    EXPECT_EQ(PercentCodec::EncodeQueryValue(c.bytes), c.queryValue) << c.bytes;
    // Every form reads back to the bytes it was made from.
    EXPECT_EQ(PercentCodec::DecodeForm(c.everyByte), c.bytes);
    EXPECT_EQ(PercentCodec::DecodeForm(c.form), c.bytes);
    EXPECT_EQ(PercentCodec::DecodeQuery(c.queryValue), c.bytes);
  }
}

TEST(PercentCodec, FormsRefuseBrokenEscapesWhereQueriesKeepThem) {
  const struct {
    const char* text;
    std::optional<std::string> form;
    std::string query;
  } cases[] = {
      {"a+b", "a b", "a b"},
      {"%2B%2b", "++", "++"},
      {"%3CNewLine%3E", "<NewLine>", "<NewLine>"},
      {"%", std::nullopt, "%"},
      {"%4", std::nullopt, "%4"},
      {"%4G", std::nullopt, "%4G"},
      {"ab%", std::nullopt, "ab%"},
      {"%%41", std::nullopt, "%A"},
      {"100%+", std::nullopt, "100% "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PercentCodec::DecodeForm(c.text), c.form) << c.text;
    EXPECT_EQ(PercentCodec::DecodeQuery(c.text), c.query) << c.text;
  }
}

}  // namespace
