/*
 * Runs the news, timeline and blog readers over real HTTP against a server inside the test
 * process, and checks the titles, links, dates and categories they give. The fixture's SetUp
 * registers the routes, starts the server and then shortens the client's timeout; a test passes
 * server_.Url(path) to a reader, whose bytes travel through the curl client, the libxml2 parser
 * and the code page converter before they show up in Items(). Route handlers and tests share two
 * atomic counters, which tell how often a page was read or a 304 was sent. Two plain tests need no
 * server: one calls the prefix removal directly, the other reads a feed held in memory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "LoopbackServer.h"
#include "feeds/CBlogRssReader.h"
#include "feeds/CNewsRssReader.h"
#include "feeds/CTwitterRssReader.h"
#include "feeds/ConditionalGetClient.h"
#include "feeds/FeedItem.h"
#include "platform/posix/CurlHttpClient.h"
#include "platform/posix/IconvCodepage.h"
#include "platform/posix/LibxmlDocument.h"
#include "support/MemoryHttpClient.h"
#include "text/Literals.h"

namespace {

// The text of the first `<tag>` inside the first item of raw fixture bytes.
std::string RawItemElement(const std::string& bytes, const std::string& tag) {
  // Adding the tag's size plus two steps over "<", the name and ">": for "title" that is 7 bytes.
  // The search starts at "<item>" so that the channel's own title is not taken. Neither search
  // result is checked, so the bytes must hold the item and both tags.
  std::size_t begin = bytes.find("<" + tag + ">", bytes.find("<item>")) + tag.size() + 2;
  return bytes.substr(begin, bytes.find("</" + tag + ">", begin) - begin);
}

// Gives each test its own server, client, parser and converter, so counters and loaded items never
// carry over from one test to another.
class FeedReaders : public ::testing::Test {
 protected:
  // Routes must be registered before Start(), because from then on the server's thread reads them.
  void SetUp() override {
    // The pattern takes a single path segment, without a slash, and its first group is the name of
    // the fixture file that is sent back.
    server_.Routes().Get(
        R"(/feeds/([\w.-]+))", [](const httplib::Request& request, httplib::Response& response) {
          response.set_content(ReadFixture(request.matches[1]), "application/rss+xml");
        });
    // Same as above for the "today" subfolder: /today/hatena.atom sends the fixture
    // today/hatena.atom.
    server_.Routes().Get(
        R"(/today/([\w.-]+))", [](const httplib::Request& request, httplib::Response& response) {
          response.set_content(ReadFixture("today/" + std::string(request.matches[1])),
                               "application/xml");
        });
    server_.Routes().Get(
        R"(/page/(\w+))", [this](const httplib::Request& request, httplib::Response& response) {
          // Counted on the server's side, so a test can tell whether a reader asked for the page
          // again or went straight to the feed.
          ++pageReads_;
          const std::string names = request.matches[1];
          // "feed" names a real feed by a relative link, which from /page/feed resolves to
          // /today/hatena.atom. "page" names another HTML page, and any other name gives a page
          // with no link at all.
          const std::string href = names == "feed"   ? "../today/hatena.atom"
                                   : names == "page" ? "/page/feed"
                                                     : "";
          response.set_content(
              "<!DOCTYPE html><html lang=\"ja\"><head><title>ねこ日記</title>" +
                  (href.empty() ? ""
                                : "<link rel=\"alternate\" type=\"application/atom+xml\" "
                                  "href=\"" +
                                      href + "\">") +
                  "</head><body></body></html>",
              "text/html");
        });
    // The body is a good feed on purpose: a reader that ignored the status would load three items
    // and the test would notice.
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
    // The provider never reports that it is done, so the response has no end of its own; it is the
    // client that has to stop reading. Each call sends the same 65,550 bytes, 14 of markup and
    // 65,536 spaces.
    server_.Routes().Get("/endless", [](const httplib::Request&, httplib::Response& response) {
      response.set_chunked_content_provider(
          "application/rss+xml", [](std::size_t, httplib::DataSink& sink) {
            static const std::string chunk = "<rss><channel>" + std::string(65536, ' ');
            return sink.write(chunk.data(), chunk.size());
          });
    });
    server_.Routes().Get(
        "/tagged", [this](const httplib::Request& request, httplib::Response& response) {
          // The quotes are part of an ETag, so they belong to the comparison. A first request
          // carries no If-None-Match and falls through to the full feed; a repeat that sends the
          // tag back gets a 304 without a body.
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
    // Bounds how long the routes that never finish or never answer can hold up a test; the other
    // limits keep their defaults. A loopback answer has to arrive in full within these 400 ms.
    limits.totalTimeoutMs = 400;
    http_.SetLimits(limits);
  }

  // Literals in this source are UTF-8 while the readers give code page 932, so expected texts go
  // through the same converter before they are compared.
  std::string Sjis(const char* utf8) const { return codepage_.FromUtf8(utf8); }

  LoopbackServer server_;
  // Atomic because handlers raise the counters on the server's threads while the test reads them
  // on its own.
  std::atomic<int> notModified_ = 0;
  std::atomic<int> pageReads_ = 0;
  CurlHttpClient http_;
  LibxmlDocumentFactory xml_;
  IconvCodepage codepage_;
};

TEST_F(FeedReaders, NewsReaderKeepsDocumentOrderAndConvertsToCodePage932) {
  CNewsRssReader reader(http_, xml_, codepage_);
  // A new reader counts as not loaded until a Fetch succeeds.
  EXPECT_FALSE(reader.IsLoaded());
  ASSERT_TRUE(reader.Fetch(server_.Url("/feeds/news-utf8.xml"))) << reader.LastError();
  EXPECT_TRUE(reader.IsLoaded());
  auto items = reader.Items();
  // An ASSERT, not an EXPECT: the lines below index up to items[2], so the test must stop here
  // when the count is wrong.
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

// The title is compared with the file's own bytes rather than with a converted literal, so an
// error that the converter made alike in both directions could not hide. This works only while the
// fixture's title holds no entities, since RawItemElement does not decode them.
TEST_F(FeedReaders, ShiftJisFeedRoundTripsIntoTheSameBytes) {
  CNewsRssReader reader(http_, xml_, codepage_);
  ASSERT_TRUE(reader.Fetch(server_.Url("/feeds/news-shiftjis.xml"))) << reader.LastError();
  ASSERT_EQ(reader.Items().size(), 1u);
  const std::string raw = ReadFixture("news-shiftjis.xml");
  // The wave dash and the circled one sit only in code page 932, not in plain Shift_JIS.
  ASSERT_NE(raw.find("\x81\x60"), std::string::npos);
  // Both checks guard the fixture: if it were saved again without these characters, the comparison
  // below would still pass but prove much less.
  ASSERT_NE(raw.find("\x87\x40"), std::string::npos);
  EXPECT_EQ(reader.Items()[0]->title, RawItemElement(raw, "title"));
  EXPECT_EQ(reader.Items()[0]->category, literals::kPrintTypeNotice);
}

// The source encoding differs from the output's here, so the bytes must change on the way, unlike
// in the Shift_JIS test.
TEST_F(FeedReaders, EucJpFeedIsReadIntoCodePage932) {
  CNewsRssReader reader(http_, xml_, codepage_);
  ASSERT_TRUE(reader.Fetch(server_.Url("/feeds/news-eucjp.xml"))) << reader.LastError();
  ASSERT_EQ(reader.Items().size(), 1u);
  EXPECT_EQ(reader.Items()[0]->title, Sjis("日本語のタイトル～"));
  EXPECT_EQ(reader.Items()[0]->category, literals::kPrintTypeEvent);
}

// No items is not the same as no feed: IsLoaded() stays true here, whereas after a failed read it
// is false.
TEST_F(FeedReaders, EmptyChannelIsASuccessWithoutItems) {
  CNewsRssReader reader(http_, xml_, codepage_);
  EXPECT_TRUE(reader.Fetch(server_.Url("/feeds/empty-channel.xml")));
  EXPECT_TRUE(reader.IsLoaded());
  EXPECT_TRUE(reader.Items().empty());
}

TEST_F(FeedReaders, FailedReadAfterAGoodOneLeavesNoItems) {
  // A listening port nobody accepts from: the request goes out and no answer ever comes.
  httplib::Server silent;
  // Binding also makes the socket listen, so the system completes the connection although
  // listen_after_bind() is never called. The server object has to live until the loop ends, or the
  // port would refuse connections instead of staying silent.
  const int silentPort = silent.bind_to_any_port("127.0.0.1");
  ASSERT_GT(silentPort, 0);
  // Each address fails in its own way: by status, by broken XML, by a body without end, by silence
  // and by a scheme that is not HTTP. The file address points at a fixture that exists, so it is
  // the scheme that fails and not a missing file.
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
    // The good feed is loaded again on each round, so that the failing read has items to clear.
    ASSERT_TRUE(news.Fetch(server_.Url("/feeds/news-utf8.xml")));
    ASSERT_FALSE(news.Items().empty());
    EXPECT_FALSE(news.Fetch(url)) << url;
    EXPECT_FALSE(news.IsLoaded()) << url;
    EXPECT_TRUE(news.Items().empty()) << url;
    EXPECT_FALSE(news.LastError().empty()) << url;

    // These two take their address when they are built, so new ones are made for each address.
    // They start empty, and therefore show only that a failure brings no items, not that it
    // removes old ones.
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
  // The route answers with a redirect and no feed, so the three items can only come from the
  // address it leads to.
  ASSERT_TRUE(reader.Fetch(server_.Url("/moved"))) << reader.LastError();
  EXPECT_EQ(reader.Items().size(), 3u);
}

TEST_F(FeedReaders, UnchangedFeedAnswered304ReadsTheSameItemsAgain) {
  // Sits between the reader and the curl client. The reader knows nothing of the 304: it gets a
  // successful read and parses the same feed as before.
  ConditionalGetClient polite(http_);
  CNewsRssReader reader(polite, xml_, codepage_);
  ASSERT_TRUE(reader.Fetch(server_.Url("/tagged"))) << reader.LastError();
  // Copied as a string, because the second Fetch reads the items anew.
  const std::string firstTitle = reader.Items().at(0)->title;
  ASSERT_TRUE(reader.Fetch(server_.Url("/tagged"))) << reader.LastError();
  // Exactly one: the first request had no tag to send and the second sent it. Zero would mean that
  // the feed was downloaded in full twice.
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
  // An element that is missing gives an empty string, and the item stays in the list.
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
    // The fixture numbers its links from 1, so this also proves that no item was dropped or moved.
    EXPECT_EQ(items[i]->link, "http://social.example/" + std::to_string(i + 1));
  }
  // Written in UTC, shown in Japan time.
  EXPECT_EQ(items[0]->pubDate, "Sun, 07 Oct 2012 17:30:00 +0900");
}

// The prefix includes the space after the colon, which is why "desk_mobbit:" alone stays. Matching
// goes by whole code page 932 characters: in 83 64 the "d" belongs to the character before it, so
// no prefix starts there, while after the complete character 83 41 it does. The literals are split
// after the escapes because "d" and "e" are hex digits and would be read as part of them.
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
    // Loads a good feed first, so that the empty list below shows the refusal cleared it.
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
  // The text holds the timeline's prefix, and it must survive: only the timeline reader removes
  // it.
  EXPECT_EQ(items[0]->title, Sjis("ブログ更新 desk_mobbit: そのまま"));
  EXPECT_EQ(items[0]->link, "http://blog.example/1");
  EXPECT_EQ(items[0]->pubDate, "Sun, 07 Oct 2012 08:30:00 +0900");
  EXPECT_EQ(items[0]->category, "");
  EXPECT_EQ(items[1]->category, "");
}

// Feeds shaped as publishers serve them today, one a platform: every reader finds the newest item
// with a title to show, its page, and a date whose plate shows the day in Japan.
TEST_F(FeedReaders, EveryReaderReadsTheFeedsPublishedToday) {
  // The link is a std::string, unlike the other fields, because one row builds it at run time from
  // the server's port.
  struct Case {
    const char* fixture;
    const char* format;
    const char* title;
    std::string link;
    const char* plate;
  };
  const Case cases[] = {
      // No title: the post's text, its HTML read as text; UTC shown in Japan time.
      {"mastodon.rss", "RSS 2.0", "今日は#猫の日&晴れ。 散歩に行きました",
       "https://toot.example/@hanako/112", "2026/12/18(金)"},
      {"misskey.rss", "RSS 2.0", "New note by Taro", "https://mi.example/notes/9abc",
       "2026/12/18(金)"},
      {"misskey.atom", "Atom 1.0", "New note by Taro", "https://mi.example/notes/9abc",
       "2026/12/18(金)"},
      // No weekday, no seconds, no title, one line.
      {"bluesky.rss", "RSS 2.0", "\"おはよう\" 今日の一枚",
       "https://bsky.example/profile/did:plc:abc/post/3k2", "2026/12/18(金)"},
      {"hatena.rss", "RSS 2.0", "冬の準備", "https://neko.blog.example/entry/2026/12/16/083000",
       "2026/12/16(水)"},
      {"hatena.atom", "Atom 1.0", "冬の準備", "https://neko.blog.example/entry/2026/12/16/083000",
       "2026/12/16(水)"},
      {"note.rss", "RSS 2.0", "はじめての記事", "https://note.example/saburo/n/n1",
       "2026/12/15(火)"},
      // Items beside the channel, dated by dc:date.
      {"fc2.rdf", "RSS 1.0", "夜の更新", "https://shiro.blog.example/blog-entry-2.html",
       "2026/12/16(水)"},
      {"livedoor.rdf", "RSS 1.0", "年末のご挨拶", "https://kuro.ld.example/archives/222.html",
       "2026/12/17(木)"},
      {"livedoor-atom03.xml", "Atom 0.3", "年末のご挨拶",
       "https://kuro.ld.example/archives/222.html", "2026/12/17(木)"},
      {"ameba.rss", "RSS 2.0", "PR: お得なキャンペーン", "https://ad.example/click?id=1",
       "2026/12/18(金)"},
      {"wordpress.rss", "RSS 2.0", "新刊 & 入荷情報", "https://books.example/2026/12/17/new/",
       "2026/12/17(木)"},
      // The page is the alternate link, the last of five.
      {"blogger.atom", "Atom 1.0", "初冠雪", "https://yama.blogger.example/2026/12/snow.html",
       "2026/12/16(水)"},
      // An HTML title, a link relative to xml:base.
      {"jekyll.atom", "Atom 1.0", "波と<風>", "https://umi.pages.example/blog/2026/12/17/wave.html",
       "2026/12/17(木)"},
      {"hugo.rss", "RSS 2.0", "落ち葉", "https://mori.example/posts/leaves/", "2026/12/17(木)"},
      // No title, a link relative to the feed's own address.
      {"microblog.json", "JSON Feed 1.1", "朝の光 & 霜", server_.Url("/2026/12/17/morning"),
       "2026/12/17(木)"},
  };
  // Takes the list by value because it sorts it. The stable sort keeps document order among items
  // with equal dates, so the first of them wins; an empty list gives a null pointer.
  const auto newest = [](std::vector<const FeedItem*> items) {
    std::stable_sort(items.begin(), items.end(), [](const FeedItem* a, const FeedItem* b) {
      return IsLaterThan(a->pubDate, b->pubDate);
    });
    return items.empty() ? nullptr : items.front();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    const std::string url = server_.Url(std::string("/today/") + c.fixture);
    CNewsRssReader news(http_, xml_, codepage_);
    CTwitterRssReader timeline(http_, xml_, codepage_, url);
    CBlogRssReader blog(http_, xml_, codepage_, url);
    ASSERT_TRUE(news.Fetch(url)) << news.LastError();
    ASSERT_TRUE(timeline.Fetch()) << timeline.LastError();
    ASSERT_TRUE(blog.Fetch()) << blog.LastError();
    EXPECT_EQ(news.LastFormat(), c.format);
    // All three readers are held to the same row, so a format that only one of them understood
    // would fail here.
    for (const FeedItem* item :
         {newest(news.Items()), newest(timeline.Items()), newest(blog.Items())}) {
      // Must come before the checks below, which dereference the item.
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->title, Sjis(c.title));
      EXPECT_EQ(item->link, c.link);
      // The plate is the day in Japan: a post from 16:00 UTC on the 17th, for instance, belongs to
      // the 18th.
      EXPECT_EQ(FormatDate(item->pubDate), Sjis(c.plate)) << item->pubDate;
    }
  }
}

TEST(PostReading, LongPostsAreCutToFitABalloon) {
  const LibxmlDocumentFactory xml;
  const IconvCodepage codepage;
  const std::string text(200, 'x');
  // The first item has no title and a text of 200 characters; the second has an empty title, which
  // must count as none so that its HTML content is used.
  const std::string json =
      R"({"version":"https://jsonfeed.org/version/1","items":[{"content_text":")" + text +
      R"("},{"title":"","content_html":"<p>a</p>"}]})";
  MemoryHttpClient http(json);
  CBlogRssReader blog(http, xml, codepage, "http://blog.example/feed.json");
  ASSERT_TRUE(blog.Fetch()) << blog.LastError();
  ASSERT_EQ(blog.Items().size(), 2u);
  // 59 characters and the ellipsis make 60 in all; the other 141 are dropped.
  EXPECT_EQ(blog.Items()[0]->title, std::string(59, 'x') + codepage.FromUtf8("…"));
  EXPECT_EQ(blog.Items()[1]->title, "a");
}

// A blog's page address reads the feed its page names, and leads straight to it afterwards.
TEST_F(FeedReaders, APageAddressReadsTheFeedThePageNames) {
  CBlogRssReader blog(http_, xml_, codepage_, server_.Url("/page/feed"));
  ASSERT_TRUE(blog.Fetch()) << blog.LastError();
  EXPECT_EQ(blog.LastFormat(), "Atom 1.0");
  // The link in the page is relative, so this also checks that it was resolved against the page's
  // own address.
  EXPECT_EQ(blog.LastAddress(), server_.Url("/today/hatena.atom"));
  ASSERT_EQ(blog.Items().size(), 1u);
  EXPECT_EQ(blog.Items()[0]->title, Sjis("冬の準備"));
  ASSERT_TRUE(blog.Fetch()) << blog.LastError();
  // The second Fetch went straight to the feed. The check has to stand before the news reader
  // below, whose reads raise the same counter.
  EXPECT_EQ(pageReads_, 1);
  EXPECT_EQ(blog.FeedAddress(server_.Url("/page/feed")), server_.Url("/today/hatena.atom"));

  // One hop only, and a page without a feed is a failure that says so.
  CNewsRssReader news(http_, xml_, codepage_);
  // This page names /page/feed, which is itself a page that names a feed; following it further
  // would succeed, so the failure proves the limit.
  EXPECT_FALSE(news.Fetch(server_.Url("/page/page")));
  EXPECT_NE(news.LastError().find("page too"), std::string::npos) << news.LastError();
  EXPECT_FALSE(news.Fetch(server_.Url("/page/none")));
  EXPECT_NE(news.LastError().find("names no feed"), std::string::npos) << news.LastError();
  EXPECT_TRUE(news.Items().empty());
}

}  // namespace
