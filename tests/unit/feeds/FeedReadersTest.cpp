#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "LoopbackServer.h"
#include "feeds/CBlogRssReader.h"
#include "feeds/CNewsRssReader.h"
#include "feeds/CTwitterRssReader.h"
#include "feeds/ConditionalGetClient.h"
#include "platform/posix/CurlHttpClient.h"
#include "platform/posix/IconvCodepage.h"
#include "platform/posix/LibxmlDocument.h"
#include "text/Literals.h"

namespace {

// The text of the first `<tag>` inside the first item of raw fixture bytes.
std::string RawItemElement(const std::string& bytes, const std::string& tag) {
  std::size_t begin = bytes.find("<" + tag + ">", bytes.find("<item>")) + tag.size() + 2;
  return bytes.substr(begin, bytes.find("</" + tag + ">", begin) - begin);
}

class FeedReaders : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.Routes().Get(
        R"(/feeds/([\w.-]+))", [](const httplib::Request& request, httplib::Response& response) {
          response.set_content(ReadFixture(request.matches[1]), "application/rss+xml");
        });
    server_.Routes().Get("/404", [](const httplib::Request&, httplib::Response& response) {
      response.status = 404;
      response.set_content(ReadFixture("news-utf8.xml"), "application/rss+xml");
    });
    server_.Routes().Get("/500", [](const httplib::Request&, httplib::Response& response) {
      response.status = 500;
    });
    server_.Routes().Get("/moved", [](const httplib::Request&, httplib::Response& response) {
      response.set_redirect("/feeds/news-utf8.xml");
    });
    server_.Routes().Get("/endless", [](const httplib::Request&, httplib::Response& response) {
      response.set_chunked_content_provider(
          "application/rss+xml", [](std::size_t, httplib::DataSink& sink) {
            static const std::string chunk = "<rss><channel>" + std::string(65536, ' ');
            return sink.write(chunk.data(), chunk.size());
          });
    });
    server_.Routes().Get(
        "/tagged", [this](const httplib::Request& request, httplib::Response& response) {
          if (request.get_header_value("If-None-Match") == "\"feed-1\"") {
            ++notModified_;
            response.status = 304;
            return;
          }
          response.set_header("ETag", "\"feed-1\"");
          response.set_content(ReadFixture("news-utf8.xml"), "application/rss+xml");
        });
    server_.Start();
    HttpLimits limits;
    limits.totalTimeoutMs = 400;
    http_.SetLimits(limits);
  }

  std::string Sjis(const char* utf8) const { return codepage_.FromUtf8(utf8); }

  LoopbackServer server_;
  std::atomic<int> notModified_ = 0;
  CurlHttpClient http_;
  LibxmlDocumentFactory xml_;
  IconvCodepage codepage_;
};

TEST_F(FeedReaders, NewsReaderKeepsDocumentOrderAndConvertsToCodePage932) {
  CNewsRssReader reader(http_, xml_, codepage_);
  EXPECT_FALSE(reader.IsLoaded());
  ASSERT_TRUE(reader.Fetch(server_.Url("/feeds/news-utf8.xml"))) << reader.LastError();
  EXPECT_TRUE(reader.IsLoaded());
  auto items = reader.Items();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0]->title, Sjis("新商品のお知らせ"));
  EXPECT_EQ(items[0]->link, "http://news.mobbit.example/1");
  EXPECT_EQ(items[0]->pubDate, "Sun, 07 Oct 2012 08:30:00 +0900");
  EXPECT_EQ(items[0]->category, literals::kPrintTypeRelease);
  EXPECT_EQ(items[1]->title, Sjis("夏祭り & 花火"));
  EXPECT_EQ(items[1]->category, literals::kPrintTypeEvent);
  // Omega exists in code page 932; the emoji does not and becomes "?".
  EXPECT_EQ(items[2]->title, "\x83\xb6 and ? \"quoted\" \\ tab\t.");
  EXPECT_EQ(items[2]->category, literals::kPrintTypeNotice);
}

TEST_F(FeedReaders, ShiftJisFeedRoundTripsIntoTheSameBytes) {
  CNewsRssReader reader(http_, xml_, codepage_);
  ASSERT_TRUE(reader.Fetch(server_.Url("/feeds/news-shiftjis.xml"))) << reader.LastError();
  ASSERT_EQ(reader.Items().size(), 1u);
  const std::string raw = ReadFixture("news-shiftjis.xml");
  // The wave dash and the circled one sit only in code page 932, not in plain Shift_JIS.
  ASSERT_NE(raw.find("\x81\x60"), std::string::npos);
  ASSERT_NE(raw.find("\x87\x40"), std::string::npos);
  EXPECT_EQ(reader.Items()[0]->title, RawItemElement(raw, "title"));
  EXPECT_EQ(reader.Items()[0]->category, literals::kPrintTypeNotice);
}

TEST_F(FeedReaders, EucJpFeedIsReadIntoCodePage932) {
  CNewsRssReader reader(http_, xml_, codepage_);
  ASSERT_TRUE(reader.Fetch(server_.Url("/feeds/news-eucjp.xml"))) << reader.LastError();
  ASSERT_EQ(reader.Items().size(), 1u);
  EXPECT_EQ(reader.Items()[0]->title, Sjis("日本語のタイトル～"));
  EXPECT_EQ(reader.Items()[0]->category, literals::kPrintTypeEvent);
}

TEST_F(FeedReaders, EmptyChannelIsASuccessWithoutItems) {
  CNewsRssReader reader(http_, xml_, codepage_);
  EXPECT_TRUE(reader.Fetch(server_.Url("/feeds/empty-channel.xml")));
  EXPECT_TRUE(reader.IsLoaded());
  EXPECT_TRUE(reader.Items().empty());
}

TEST_F(FeedReaders, FailedReadAfterAGoodOneLeavesNoItems) {
  // A listening port nobody accepts from: the request goes out and no answer ever comes.
  httplib::Server silent;
  const int silentPort = silent.bind_to_any_port("127.0.0.1");
  ASSERT_GT(silentPort, 0);
  const std::string failing[] = {
      server_.Url("/404"),
      server_.Url("/500"),
      server_.Url("/feeds/malformed.xml"),
      server_.Url("/endless"),
      "http://127.0.0.1:" + std::to_string(silentPort) + "/feed",
      "file://" MOBBIT_FEED_FIXTURES "/news-utf8.xml",
  };
  CNewsRssReader news(http_, xml_, codepage_);
  CTwitterRssReader timeline(http_, xml_, codepage_, "");
  CBlogRssReader blog(http_, xml_, codepage_, "");
  for (const std::string& url : failing) {
    ASSERT_TRUE(news.Fetch(server_.Url("/feeds/news-utf8.xml")));
    ASSERT_FALSE(news.Items().empty());
    EXPECT_FALSE(news.Fetch(url)) << url;
    EXPECT_FALSE(news.IsLoaded()) << url;
    EXPECT_TRUE(news.Items().empty()) << url;
    EXPECT_FALSE(news.LastError().empty()) << url;

    CTwitterRssReader timelineAt(http_, xml_, codepage_, url);
    CBlogRssReader blogAt(http_, xml_, codepage_, url);
    EXPECT_FALSE(timelineAt.Fetch()) << url;
    EXPECT_TRUE(timelineAt.Items().empty()) << url;
    EXPECT_FALSE(blogAt.Fetch()) << url;
    EXPECT_TRUE(blogAt.Items().empty()) << url;
  }
}

TEST_F(FeedReaders, FollowsARedirect) {
  CNewsRssReader reader(http_, xml_, codepage_);
  ASSERT_TRUE(reader.Fetch(server_.Url("/moved"))) << reader.LastError();
  EXPECT_EQ(reader.Items().size(), 3u);
}

TEST_F(FeedReaders, UnchangedFeedAnswered304ReadsTheSameItemsAgain) {
  ConditionalGetClient polite(http_);
  CNewsRssReader reader(polite, xml_, codepage_);
  ASSERT_TRUE(reader.Fetch(server_.Url("/tagged"))) << reader.LastError();
  const std::string firstTitle = reader.Items().at(0)->title;
  ASSERT_TRUE(reader.Fetch(server_.Url("/tagged"))) << reader.LastError();
  EXPECT_EQ(notModified_, 1);
  ASSERT_EQ(reader.Items().size(), 3u);
  EXPECT_EQ(reader.Items()[0]->title, firstTitle);
}

TEST_F(FeedReaders, ReadsTheFirstElementOfEachNameAndKeepsIncompleteItems) {
  CNewsRssReader reader(http_, xml_, codepage_);
  ASSERT_TRUE(reader.Fetch(server_.Url("/feeds/news-nested.xml"))) << reader.LastError();
  auto items = reader.Items();
  ASSERT_EQ(items.size(), 2u);
  // The nested title comes first in document order, so it is the one read.
  EXPECT_EQ(items[0]->title, "Inner title");
  EXPECT_EQ(items[0]->category, literals::kPrintTypeNotice);
  EXPECT_EQ(items[0]->pubDate, "");
  EXPECT_EQ(items[0]->link, "http://news.mobbit.example/n");
  EXPECT_EQ(items[1]->title, "Second");
  EXPECT_EQ(items[1]->category, "");
}

TEST_F(FeedReaders, TimelineReaderRemovesTheAccountPrefix) {
  CTwitterRssReader reader(http_, xml_, codepage_, server_.Url("/feeds/timeline.xml"));
  ASSERT_TRUE(reader.Fetch()) << reader.LastError();
  auto items = reader.Items();
  const std::string titles[] = {
      Sjis("今日も元気です"),
      Sjis("RT @friend: 見てね"),
      Sjis("二回 です"),
      Sjis("接頭辞なし"),
      "desk_mobbit: joined",  // formed only by the removal, so it stays
      "\x83\x64"
      "esk_mobbit: kept",  // the "d" is the second byte of a double-byte character
  };
  ASSERT_EQ(items.size(), std::size(titles));
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i]->title, titles[i]) << i;
    EXPECT_EQ(items[i]->category, "") << i;
    EXPECT_EQ(items[i]->link, "http://social.example/" + std::to_string(i + 1));
  }
  EXPECT_EQ(items[0]->pubDate, "Sun, 07 Oct 2012 08:30:00 +0000");
}

TEST(RemoveTitlePrefix, RemovesEveryOccurrenceLeftToRight) {
  struct Case {
    const char* title;
    const char* expected;
  } cases[] = {
      {"desk_mobbit: hello", "hello"},
      {"hello", "hello"},
      {"desk_mobbit: a desk_mobbit: b", "a b"},
      {"RT @desk_mobbit: hi", "RT @hi"},
      {"desk_mobbit: ", ""},
      {"desk_mobbit:", "desk_mobbit:"},
      {"", ""},
      {"\x83"
       "desk_mobbit: x",
       "\x83"
       "desk_mobbit: x"},  // "d" as a second byte
      {"\x83\x41"
       "desk_mobbit: x",
       "\x83\x41"
       "x"},
      {"x\x83", "x\x83"},  // a lone lead byte at the end survives
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RemoveTitlePrefix(c.title, CTwitterRssReader::kTitlePrefix), c.expected) << c.title;
  }
}

TEST_F(FeedReaders, EntitiesNeverReachOutsideTheDocument) {
  CNewsRssReader reader(http_, xml_, codepage_);
  // A document type is refused whole: no entity is loaded or expanded.
  for (const char* feed : {"/feeds/external-entity.xml", "/feeds/entity-expansion.xml"}) {
    ASSERT_TRUE(reader.Fetch(server_.Url("/feeds/news-utf8.xml"))) << reader.LastError();
    EXPECT_FALSE(reader.Fetch(server_.Url(feed))) << feed;
    EXPECT_TRUE(reader.Items().empty()) << feed;
  }
}

TEST_F(FeedReaders, BlogReaderTakesTitlesUnchangedAndNoCategory) {
  CBlogRssReader reader(http_, xml_, codepage_, server_.Url("/feeds/blog.xml"));
  ASSERT_TRUE(reader.Fetch()) << reader.LastError();
  auto items = reader.Items();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]->title, Sjis("ブログ更新 desk_mobbit: そのまま"));
  EXPECT_EQ(items[0]->link, "http://blog.example/1");
  EXPECT_EQ(items[0]->pubDate, "Sun, 07 Oct 2012 08:30:00 +0900");
  EXPECT_EQ(items[0]->category, "");
  EXPECT_EQ(items[1]->category, "");
}

}  // namespace
