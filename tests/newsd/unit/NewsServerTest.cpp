/*
 * Runs a news server on a loopback port and checks over HTTP which feeds, item pages and refusals
 * it answers with, in UTF-8 and in Shift_JIS. Text enters as UTF-8 through Store() and comes back
 * through ReadFeed, so one comparison covers ordering, links, escaping and encoding together.
 * Ports are chosen at Start, so expected addresses are built from Port() afterwards. The suites
 * without that shared content cover raw Shift_JIS bytes, starting and stopping, folder checks and
 * the seeded sample data.
 */
#include "newsd/server/NewsServer.h"

#include <gtest/gtest.h>

#include <set>

#include "newsd/unit/FeedReading.h"
#include "newsd/unit/ServerFixture.h"

namespace {

using Encoding = NewsServerOptions::Encoding;

// Sun, 07 Oct 2012 10:00:00 +0900.
constexpr std::int64_t kOctober7 = 1349571600;
constexpr std::int64_t kHour = 3600;

// Every test gets a new server on an empty in-memory database, so ids run from 1 in the order of
// the AddItem calls below. The expected links item/3 and item/4 depend on that order; add new
// items at the end.
class FeedRoutes : public ServerFixture, public ::testing::TestWithParam<Encoding> {
 protected:
  // ServerFixture is the first base, so the server exists before this body runs. GetParam() is
  // static and already set when the test object is constructed.
  FeedRoutes() : ServerFixture(GetParam()) {
    NewsStore& store = server->Store();
    // Markup characters and quotes test the escaping; the circled digit and the full-width tilde
    // test the code page 932 mapping.
    store.AddItem(Feed::kNews, "告知", "お知らせ <1> & \"引用\" ①～",
                  "http://example.com/a?x=1&y=2", kOctober7);
    // A bare carriage return is turned into a newline by XML parsers unless it is written as a
    // reference, so this title shows whether it survives. 25 hours before 10:00 on 7 October is
    // 09:00 on 6 October.
    eventId = store.AddItem(Feed::kNews, "イベント", "イベント\r改行", "", kOctober7 - 25 * kHour);
    // Added last of the news but dated 90 seconds after the first, so it must lead the feed: the
    // order follows the date, not the arrival.
    store.AddItem(Feed::kNews, "発売", "新発売", "", kOctober7 + 90);
    store.AddItem(Feed::kQuestion, "質問", "好きな季節は？", "", kOctober7);
    // Code page 932 has no é, so the Shift_JIS run gets it back only if it was sent as a character
    // reference.
    store.AddItem(Feed::kBlog, "", "日記 café", "http://blog.example/1", kOctober7);
    store.AddItem(Feed::kTimeline, "", "こんにちは", "http://social.example/1", kOctober7);
    Start();
  }

  // Checks status, content type and XML declaration before parsing. It uses EXPECT because ASSERT
  // cannot be used in a function that returns a value; on failure it returns an empty list, so the
  // caller's comparison fails too.
  std::vector<ReadEntry> Fetch(const std::string& path) {
    auto response = client->Get(path.c_str());
    EXPECT_TRUE(response) << path;
    if (!response) return {};
    EXPECT_EQ(response->status, 200) << path;
    const bool sjis = GetParam() == Encoding::kShiftJis;
    EXPECT_EQ(
        response->get_header_value("Content-Type"),
        sjis ? "application/rss+xml; charset=Shift_JIS" : "application/rss+xml; charset=UTF-8");
    // The declaration inside the document must name the same encoding as the HTTP header.
    EXPECT_NE(response->body.find(sjis ? "encoding=\"Shift_JIS\"" : "encoding=\"UTF-8\""),
              std::string::npos);
    auto entries = ReadFeed(response->body);
    EXPECT_TRUE(entries) << "not well-formed: " << response->body;
    return entries.value_or(std::vector<ReadEntry>());
  }

  std::int64_t eventId = 0;
};

// Items stored without a link point to their own page, folder + "item/" + id. An empty category is
// read back as nullopt, not as an empty string, and timeline titles gain the "desk_mobbit: "
// prefix.
TEST_P(FeedRoutes, ServeEveryFeedAsTheMascotReadsIt) {
  const std::string folder = server->BaseUrl();
  EXPECT_EQ(folder, "http://127.0.0.1:" + std::to_string(server->Port()) + "/mobbit/");

  // Newest first; every text survives escaping and, for Shift_JIS, the code page.
  EXPECT_EQ(Fetch("/mobbit/02/widjet/rss.php?mode=rss"),
            (std::vector<ReadEntry>{
                {"新発売", folder + "item/3", "Sun, 07 Oct 2012 10:01:30 +0900", "発売"},
                {"お知らせ <1> & \"引用\" ①～", "http://example.com/a?x=1&y=2",
                 "Sun, 07 Oct 2012 10:00:00 +0900", "告知"},
                {"イベント\r改行", folder + "item/" + std::to_string(eventId),
                 "Sat, 06 Oct 2012 09:00:00 +0900", "イベント"},
            }));
  EXPECT_EQ(Fetch("/mobbit/02/widjet/rss.php?mode=question"),
            (std::vector<ReadEntry>{
                {"好きな季節は？", folder + "item/4", "Sun, 07 Oct 2012 10:00:00 +0900", "質問"}}));
  EXPECT_EQ(Fetch("/mobbit/blog.rss"),
            (std::vector<ReadEntry>{{"日記 café", "http://blog.example/1",
                                     "Sun, 07 Oct 2012 10:00:00 +0900", std::nullopt}}));
  EXPECT_EQ(Fetch("/mobbit/timeline.rss"),
            (std::vector<ReadEntry>{{"desk_mobbit: こんにちは", "http://social.example/1",
                                     "Sun, 07 Oct 2012 10:00:00 +0900", std::nullopt}}));
  EXPECT_EQ(server->BlogFeedUrl(), folder + "blog.rss");
  EXPECT_EQ(server->TimelineFeedUrl(), folder + "timeline.rss");
  EXPECT_EQ(server->NewsFeedUrl(), folder + "02/widjet/rss.php?mode=rss");
  EXPECT_EQ(server->QuestionFeedUrl(), folder + "02/widjet/rss.php?mode=question");
}

// The script itself answers 400 when the mode is missing, unknown or in the wrong case, and also
// for "write" sent by GET. Paths outside the folder, extra path parts and items that do not exist
// give 404. The last id does not fit in 64 bits and must still count as not found.
TEST_P(FeedRoutes, RefuseWhatTheyDoNotServe) {
  const struct {
    const char* path;
    int status;
  } cases[] = {
      {"/mobbit/02/widjet/rss.php", 400},
      {"/mobbit/02/widjet/rss.php?mode=write", 400},
      {"/mobbit/02/widjet/rss.php?mode=RSS", 400},
      {"/02/widjet/rss.php?mode=rss", 404},
      {"/mobbit/02/widjet/rss.php/x?mode=rss", 404},
      {"/mobbit/item/999", 404},
      {"/mobbit/item/-1", 404},
      {"/mobbit/item/99999999999999999999999", 404},
  };
  for (const auto& c : cases) {
    auto response = client->Get(c.path);
    ASSERT_TRUE(response) << c.path;
    EXPECT_EQ(response->status, c.status) << c.path;
  }
}

// The UTF-8 literal is searched for in both runs, so item pages stay UTF-8 even when the feeds are
// Shift_JIS.
TEST_P(FeedRoutes, ItemPagesEscapeTheirTitle) {
  auto response = client->Get("/mobbit/item/1");
  ASSERT_TRUE(response);
  EXPECT_EQ(response->status, 200);
  EXPECT_NE(response->body.find("お知らせ &lt;1&gt; &amp; &quot;引用&quot;"), std::string::npos);
  EXPECT_EQ(response->body.find("<1>"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Encodings, FeedRoutes,
                         ::testing::Values(Encoding::kUtf8, Encoding::kShiftJis),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names.
                           return info.param == Encoding::kUtf8 ? "Utf8" : "ShiftJis";
                         });

// Does not call Start itself, so a test can add its items first.
class ShiftJisFeeds : public ServerFixture, public ::testing::Test {
 protected:
  ShiftJisFeeds() : ServerFixture(Encoding::kShiftJis) {}
};

// Looks at the raw bytes, which a comparison after parsing would hide.
TEST_F(ShiftJisFeeds, AreCodePage932BytesWithReferencesForWhatItLacks) {
  server->Store().AddItem(Feed::kNews, "告知", "あ①～é😀", "", kOctober7);
  Start();
  auto response = client->Get("/mobbit/02/widjet/rss.php?mode=rss");
  ASSERT_TRUE(response);
  const std::string& body = response->body;
  // The byte pairs are あ, ① and ～ in code page 932; é and the emoji are not in it and become
  // hexadecimal references.
  EXPECT_NE(body.find("<title>\x82\xa0\x87\x40\x81\x60&#xE9;&#x1F600;</title>"), std::string::npos)
      << body;
  EXPECT_NE(body.find("<category>\x8d\x90\x92\x6d</category>"), std::string::npos) << body;
  EXPECT_EQ(body.find("\xe3\x81\x82"), std::string::npos) << "UTF-8 left in the body";
}

class ServerLifecycle : public ServerFixture, public ::testing::Test {};

// Start on a running server is a caller's error and throws logic_error, while a second Stop does
// nothing.
TEST_F(ServerLifecycle, StopsAndStartsAgain) {
  Start();
  EXPECT_THROW(server->Start("127.0.0.1", 0), std::logic_error);
  server->Stop();
  // The client still points at the old port, so an empty result means nothing listens there any
  // more.
  EXPECT_FALSE(client->Get("/mobbit/blog.rss"));
  server->Stop();

  // Port 0 may give another port this time, so the fixture also makes a new client.
  Start();
  auto response = client->Get("/mobbit/blog.rss");
  ASSERT_TRUE(response);
  EXPECT_EQ(response->status, 200);
}

// The first server holds the port, so binding it again fails with runtime_error, unlike the
// logic_error for starting twice.
TEST_F(ServerLifecycle, ReportsAPortThatCannotBeBound) {
  Start();
  IconvCodepage codepage;
  NewsServer second(codepage, ":memory:");
  EXPECT_THROW(second.Start("127.0.0.1", server->Port()), std::runtime_error);
}

TEST(NewsServerFolder, PutsTheScriptBelowTheConfiguredFolder) {
  IconvCodepage codepage;
  NewsServerOptions options;
  options.folder = "/news/site/";
  NewsServer server(codepage, ":memory:", options);
  server.Start("127.0.0.1", 0);
  EXPECT_EQ(server.ScriptUrl(),
            "http://127.0.0.1:" + std::to_string(server.Port()) + "/news/site/02/widjet/rss.php");
  httplib::Client client("127.0.0.1", server.Port());
  auto response = client.Get("/news/site/02/widjet/rss.php?mode=rss");
  ASSERT_TRUE(response);
  EXPECT_EQ(response->status, 200);

  // Parent and single-dot segments, an empty segment, a space and percent escapes are all refused
  // by the constructor, before any port is opened.
  for (const char* folder : {"../etc", "a//b", "a b", "a/./b", "%2e%2e"}) {
    options.folder = folder;
    EXPECT_THROW(NewsServer(codepage, ":memory:", options), std::invalid_argument) << folder;
  }
}

// Seed needs no running server, and its dates are relative to the time passed in, which keeps the
// test independent of the clock.
TEST(NewsServerSeed, GivesSeveralNoticesOfEachCategoryOverTheMonthBefore) {
  IconvCodepage codepage;
  NewsServer server(codepage, ":memory:");
  server.Seed(kOctober7);
  const auto notices = server.Store().Items(Feed::kNews);
  std::map<std::string, int> perCategory;
  std::set<std::int64_t> dates;
  for (const StoredItem& notice : notices) {
    ++perCategory[notice.category];
    dates.insert(notice.published);
    EXPECT_LT(notice.published, kOctober7);
    EXPECT_GE(notice.published, kOctober7 - 31 * 24 * kHour);
  }
  // Must come before the loop below, because operator[] adds any category that is absent and would
  // change the size.
  EXPECT_EQ(perCategory.size(), 3u);
  for (const char* category : {"告知", "イベント", "発売"}) {
    EXPECT_GE(perCategory[category], 3) << category;
  }
  EXPECT_EQ(dates.size(), notices.size()) << "dates must be distinct to order the notices";
  // Spread over the month, not bunched at one end.
  EXPECT_GT(*dates.rbegin() - *dates.begin(), 20 * 24 * kHour);

  const auto questions = server.Store().Items(Feed::kQuestion);
  ASSERT_GE(questions.size(), 2u);
  for (const StoredItem& question : questions) EXPECT_EQ(question.category, "質問");
  EXPECT_FALSE(server.Store().Items(Feed::kBlog).empty());
  const auto timeline = server.Store().Items(Feed::kTimeline);
  // Asserted, not expected, because front() on an empty list is undefined.
  ASSERT_FALSE(timeline.empty());
  // The mascot presents only the first entry, and never one that mentions someone.
  EXPECT_EQ(timeline.front().title.find('@'), std::string::npos);
}

}  // namespace
