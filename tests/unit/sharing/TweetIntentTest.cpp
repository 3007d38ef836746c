#include "sharing/TweetIntent.h"

#include <gtest/gtest.h>

#include "feeds/FeedItem.h"
#include "platform/posix/IconvCodepage.h"

namespace {

TEST(PercentEncodeUtf8, EncodesEveryByteOfTheUtf8Form) {
  IconvCodepage codepage;
  struct Case {
    std::string cp932;
    const char* encoded;
  } cases[] = {
      {"", ""},
      {"A b", "%41%20%62"},
      {"-._~", "%2D%2E%5F%7E"},                    // unreserved bytes too
      {"\x83\x63\x83\x43", "%E3%83%84%E3%82%A4"},  // ツイ
      {"\xb1", "%EF%BD%B1"},                       // half-width ｱ is three UTF-8 bytes
  };
  for (const auto& c : cases) EXPECT_EQ(PercentEncodeUtf8(codepage, c.cp932), c.encoded) << c.cp932;
}

TEST(TweetIntentUrl, JoinsTitleAndLinkWithOneBlank) {
  IconvCodepage codepage;
  EXPECT_EQ(TweetIntentUrl(codepage, "https://x.example", FeedItem{"A", "b", "", ""}),
            "https://x.example/intent/tweet?text=%41%20%62");
  // Without a link the text still ends in the blank.
  EXPECT_EQ(TweetIntentUrl(codepage, "https://x.example", FeedItem{"A", "", "", ""}),
            "https://x.example/intent/tweet?text=%41%20");
}

}  // namespace
