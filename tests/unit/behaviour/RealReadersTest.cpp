// The behaviour over the real feed readers, fed canned RSS documents: parsing, code page 932
// conversion and the date order take part as they will in the program.
#include <map>
#include <type_traits>

#include "BehaviourFixture.h"
#include "app/AsyncReaderFeed.h"
#include "behaviour/SkinMascotSkin.h"
#include "feeds/CBlogRssReader.h"
#include "feeds/CNewsRssReader.h"
#include "feeds/CTwitterRssReader.h"
#include "platform/posix/IconvCodepage.h"
#include "platform/posix/LibxmlDocument.h"

namespace {

// The tests below run on the fixture's fake skin, so this compile-time check is what holds the
// real adapter to being constructible from a Skin reference.
static_assert(std::is_constructible_v<SkinMascotSkin, Skin&>);

// Looks the exact request URL up at each Send, so a test can replace a body between two checks. A
// URL without a body gets a 404 with an error text, which a test meets if it forgets to fill one
// in.
class CannedHttp : public HttpClient {
 public:
  HttpResponse Send(const HttpRequest& request) override {
    HttpResponse response;
    auto found = bodies.find(request.url);
    if (found == bodies.end()) {
      response.status = 404;
      response.error = "not found";
      return response;
    }
    response.ok = true;
    response.status = 200;
    response.body = found->second;
    return response;
  }
  std::map<std::string, std::string> bodies;
};

// Answers inside Start, as a client that waits would; the behaviour takes either.
class WaitingAsyncHttp : public AsyncHttpClient {
 public:
  explicit WaitingAsyncHttp(HttpClient& http) : http_(http) {}
  // Work runs in two steps: the call with the response returns a second callable, and the trailing
  // parentheses run that too. Both are over before StartWork returns, so there is no moment at
  // which Busy could be true or Cancel would have work to stop.
  bool StartWork(HttpRequest request, Work work) override {
    const std::atomic<bool> running{false};
    work(http_.Send(request), running)();
    return true;
  }
  bool Busy() const override { return false; }
  void Cancel() override {}

 private:
  HttpClient& http_;
};

std::string Rss(const std::string& items) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss "
         "version=\"2.0\"><channel><title>t</title>" +
         items + "</channel></rss>";
}

// The texts go in unescaped, so they must not contain markup characters such as & or <. An empty
// category leaves the element out instead of writing an empty one.
std::string RssItem(const std::string& title, const std::string& date,
                    const std::string& category = "") {
  return "<item><title>" + title + "</title><link>http://news.mobbit.example/</link><pubDate>" +
         date + "</pubDate>" + (category.empty() ? "" : "<category>" + category + "</category>") +
         "</item>";
}

// Runs a second behaviour, real, on the fixture's fake skin, window, balloons, clock and random
// numbers, but with real readers as its feeds. Members are built in the order of their
// declaration: http, xml and codepage come before the readers, the readers before the feeds, and
// the feeds before real, since each is handed to the next.
class RealReadersTest : public BehaviourTest {
 protected:
  RealReadersTest()
      : newsReader(http, xml, codepage),
        questionReader(http, xml, codepage),
        blogReader(http, xml, codepage, "http://blog.example/feed"),
        timelineReader(http, xml, codepage, "http://timeline.example/feed"),
        newsFeed(newsReader, "http://news.example/rss", async, trace),
        questionFeed(questionReader, "http://news.example/question", async, trace),
        blogFeed(blogReader, blogReader.Url(), async, trace),
        timelineFeed(timelineReader, timelineReader.Url(), async, trace),
        real(MascotParts{skin, window, balloons, newsFeed, questionFeed, blogFeed, timelineFeed,
                         clock, random}) {
    // Older than the dates used in the tests, so that each of the news items counts as new.
    real.Remembered().lastNewsDate = "Fri, 1 Apr 2000 00:00:00";
  }

  CannedHttp http;
  WaitingAsyncHttp async{http};
  AppTrace trace;
  LibxmlDocumentFactory xml;
  IconvCodepage codepage;
  CNewsRssReader newsReader;
  CNewsRssReader questionReader;
  CBlogRssReader blogReader;
  CTwitterRssReader timelineReader;
  AsyncReaderFeed<CNewsRssReader> newsFeed;
  AsyncReaderFeed<CNewsRssReader> questionFeed;
  AsyncReaderFeed<CBlogRssReader> blogFeed;
  AsyncReaderFeed<CTwitterRssReader> timelineFeed;
  MascotBehaviour real;
};

TEST_F(RealReadersTest, NewsWalkPresentsTheFeedOldestFirstWithItsCategory) {
  // The feed is UTF-8 while the items carry code page 932 text, so the skin's variant count has to
  // be stored under the converted category to be found.
  const std::string category = codepage.FromUtf8("告知");
  skin.counts[{PRINT, category}] = 1;
  http.bodies["http://news.example/rss"] =
      Rss(RssItem("newest", "Wed, 10 Oct 2012 09:00:00 +0900", "告知") +
          RssItem("oldest", "Mon, 01 Oct 2012 23:59:59 +0900", "告知") +
          RssItem("middle", "Fri, 5 Oct 2012 09:00:00 +0900", "告知"));
  std::vector<std::string> presented;
  // Three items need three checks; the fourth must animate nothing and ends the loop. If it
  // presented an item again, the list would have four entries and the comparison below would fail.
  for (int check = 0; check < 4; ++check) {
    skin.calls.clear();
    random.script = {kNews, 0};
    real.CheckFeeds();
    if (skin.calls.empty()) break;
    EXPECT_EQ(skin.calls.back(), (SetAnimationCall{PRINT, category, 0}));
    presented.push_back(real.CurrentItem()->title);
  }
  // Neither the feed's order (newest, oldest, middle) nor the order of the date texts gives this
  // result: as text, "Fri, 5 Oct" would come before "Mon, 01 Oct".
  EXPECT_EQ(presented, (std::vector<std::string>{"oldest", "middle", "newest"}));

  // The history refetches and shows the items as the feed orders them.
  real.OnHistoryCommand();
  // The history command has started the act of falling asleep, and its read has already been
  // answered, so one tick with the act finished opens the balloon.
  skin.finished = true;
  real.OnTick();
  ASSERT_TRUE(balloons.balloon.has_value());
  ASSERT_EQ(balloons.balloon->items.size(), 3u);
  EXPECT_EQ(balloons.balloon->items[0]->title, "newest");
}

TEST_F(RealReadersTest, TimelineReplyIsSkippedAfterThePrefixIsRemoved) {
  skin.counts[{PRINT, codepage.FromUtf8("ツイッター")}] = 1;
  const std::string url = "http://timeline.example/feed";
  // Without its "desk_mobbit: " prefix the title starts with "@fan", which marks it as a reply.
  // Tested before the prefix was removed, it would not look like one.
  http.bodies[url] = Rss(RssItem("desk_mobbit: @fan thanks", "Tue, 9 Oct 2012 10:00:00 +0900"));
  random.script = {kTimeline, 0};
  real.CheckFeeds();
  EXPECT_TRUE(skin.calls.empty());

  // Same date as the skipped reply, yet this one is presented. The full-width space inside the
  // title has to survive the conversion.
  http.bodies[url] = Rss(RssItem("desk_mobbit: 新商品　発売", "Tue, 9 Oct 2012 10:00:00 +0900"));
  random.script = {kTimeline, 0};
  real.CheckFeeds();
  ASSERT_EQ(skin.calls.size(), 1u);
  EXPECT_EQ(real.CurrentItem()->title, codepage.FromUtf8("新商品　発売"));
}

}  // namespace
