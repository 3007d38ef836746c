// The server's text handling: form decoding, strict code page 932, JSON lines, and the store.
#include <gtest/gtest.h>

#include <filesystem>

#include "newsd/FormBody.h"
#include "newsd/JsonText.h"
#include "newsd/NewsStore.h"
#include "newsd/StrictCp932.h"
#include "platform/posix/IconvCodepage.h"

namespace {

TEST(FormBody, DecodesPlusAndEscapesAndRefusesBrokenEscapes) {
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
  EXPECT_EQ(FormBody::Parse("a=1&b=&c&&d=x=y&"),
            (Fields{{"a", "1"}, {"b", ""}, {"c", ""}, {"d", "x=y"}}));
  EXPECT_EQ(FormBody::Parse("%61=1"), (Fields{{"a", "1"}}));
  EXPECT_EQ(FormBody::Parse("a=1&%61=2"), std::nullopt);
  EXPECT_EQ(FormBody::Parse("a=%zz"), std::nullopt);
}

TEST(StrictCp932, DecodesCodePage932AndRefusesEverythingElse) {
  IconvCodepage codepage;
  StrictCp932 cp932(codepage);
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

class NewsStoreFile : public ::testing::Test {
 protected:
  void SetUp() override {
    path = std::filesystem::temp_directory_path() /
           ("newsd-store-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".sqlite");
    std::filesystem::remove(path);
  }
  void TearDown() override { std::filesystem::remove(path); }
  std::filesystem::path path;
};

TEST_F(NewsStoreFile, KeepsItemsAndAnswersAcrossOpenings) {
  {
    NewsStore store(path.string());
    store.AddItem(Feed::kNews, "告知", "古い", "", 100);
    store.AddItem(Feed::kNews, "告知", "同時・先", "", 200);
    store.AddItem(Feed::kNews, "発売", "同時・後", "http://x/", 200);
    store.AddItem(Feed::kQuestion, "質問", "問い", "", 300);
    store.AddAnswer({"問い", "答え\r<NewLine>", 400, "::1"});
  }
  NewsStore store(path.string());
  const auto news = store.Items(Feed::kNews);
  ASSERT_EQ(news.size(), 3u);
  // Newest first; of two with one date, the later added first.
  EXPECT_EQ(news[0].title, "同時・後");
  EXPECT_EQ(news[0].link, "http://x/");
  EXPECT_EQ(news[1].title, "同時・先");
  EXPECT_EQ(news[2].title, "古い");
  EXPECT_EQ(store.Items(Feed::kQuestion).size(), 1u);
  EXPECT_TRUE(store.Items(Feed::kBlog).empty());
  ASSERT_EQ(store.Answers().size(), 1u);
  EXPECT_EQ(store.Answers()[0].answer, "答え\r<NewLine>");
  EXPECT_EQ(store.Answers()[0].from, "::1");
}

TEST_F(NewsStoreFile, RefusesTextThatIsNotUtf8AndFilesThatAreNotDatabases) {
  NewsStore store(":memory:");
  EXPECT_THROW(store.AddItem(Feed::kNews, "告知", "\x82\xa0", "", 0), std::invalid_argument);
  EXPECT_THROW(store.AddItem(Feed::kNews, "告知", "", "", 0), std::invalid_argument);
  EXPECT_THROW(store.AddItem(Feed::kNews, "\xed\xa0\x80", "t", "", 0), std::invalid_argument);
  EXPECT_TRUE(store.Items(Feed::kNews).empty());

  {
    std::FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("this is not a database, but it is long enough to look like a header of one\n",
               file);
    std::fclose(file);
  }
  EXPECT_THROW(NewsStore(path.string()), std::runtime_error);
}

}  // namespace
