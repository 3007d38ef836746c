// Feeds served from memory: validators, 304s, gzip, and a new rendering once the store changes;
// and connections that wait idle do not hold up others.
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "feeds/ConditionalGetClient.h"
#include "newsd/http/HttpCaching.h"
#include "newsd/http/PublicUrl.h"
#include "newsd/unit/ServerFixture.h"
#include "newsd/unit/StoreBackends.h"
#include "platform/posix/CurlHttpClient.h"

namespace {

// The mode in the query picks the feed: the same script serves the question feed under
// mode=question.
constexpr const char* kNews = "/mobbit/02/widjet/rss.php?mode=rss";

TEST(HttpCaching, MatchesValidatorsAndEncodingsAsClientsSendThem) {
  // A tag follows from the body and an optional suffix, so the plain and the gzip form of one body
  // can be told apart.
  const std::string tag = HttpCaching::EntityTag("body");
  const std::string gzipTag = HttpCaching::EntityTag("body", "-gzip");
  EXPECT_NE(tag, gzipTag);
  EXPECT_NE(tag, HttpCaching::EntityTag("bodz"));
  const std::int64_t modified = 1349571600;  // Sun, 07 Oct 2012 01:00:00 GMT
  // The tag of either form counts, also when marked weak, inside a list or covered by *. The date
  // is used only when no tag is sent: one equal to or later than `modified` means not modified,
  // one a second earlier (00:59:59) does not, and one that cannot be read is ignored. The three
  // spellings of the date are those HTTP knows.
  const struct {
    std::string ifNoneMatch, ifModifiedSince;
    bool notModified;
  } conditions[] = {
      {tag, "", true},
      {gzipTag, "", true},
      {"W/" + tag, "", true},
      {"\"other\", " + tag, "", true},
      {"*", "", true},
      {"\"other\"", "", false},
      // If-None-Match decides when both are sent.
      {"\"other\"", "Sun, 07 Oct 2012 01:00:00 GMT", false},
      {"", "Sun, 07 Oct 2012 01:00:00 GMT", true},
      {"", "Sunday, 07-Oct-12 01:00:01 GMT", true},
      {"", "Sun Oct  7 01:00:00 2012", true},
      {"", "Sun, 07 Oct 2012 00:59:59 GMT", false},
      {"", "yesterday", false},
      {"", "", false},
  };
  for (const auto& c : conditions) {
    EXPECT_EQ(HttpCaching::NotModified(c.ifNoneMatch, c.ifModifiedSince, tag, gzipTag, modified),
              c.notModified)
        << c.ifNoneMatch << " | " << c.ifModifiedSince;
  }
  // The name is matched without case and anywhere in the list. A weight of zero, written 0 or 0.0,
  // refuses gzip even though it is named, * takes it in, and an empty header means no gzip.
  const struct {
    const char* header;
    bool gzip;
  } encodings[] = {{"gzip", true},
                   {"deflate, GZIP;q=0.5", true},
                   {"gzip;q=0", false},
                   {"identity", false},
                   {"", false},
                   {"*", true},
                   {"br, gzip ; q=0.0", false}};
  for (const auto& c : encodings) EXPECT_EQ(HttpCaching::AcceptsGzip(c.header), c.gzip) << c.header;
}

class CachedFeeds : public ServerFixture, public ::testing::Test {
 protected:
  // The item is stored before the server starts, so the first request of each test already finds a
  // news feed with content.
  CachedFeeds() {
    server->Store().AddItem(Feed::kNews, "告知", "最初", "", 1349571600);
    Start();
  }

  httplib::Result Get(const char* path, httplib::Headers headers = {}) {
    return client->Get(path, headers);
  }
};

TEST_F(CachedFeeds, AnswerNotModifiedUntilTheStoreChanges) {
  // Only the news feed was given an item, yet each of the four addresses must send both validators
  // and honour either.
  for (const char* path : {kNews, "/mobbit/02/widjet/rss.php?mode=question", "/mobbit/blog.rss",
                           "/mobbit/timeline.rss"}) {
    const auto first = Get(path);
    ASSERT_TRUE(first) << path;
    const std::string etag = first->get_header_value("ETag");
    const std::string modified = first->get_header_value("Last-Modified");
    ASSERT_FALSE(etag.empty()) << path;
    ASSERT_FALSE(modified.empty()) << path;
    // Each validator goes alone, because If-None-Match would decide if they were sent together and
    // the date would remain untested.
    for (const auto& headers : {httplib::Headers{{"If-None-Match", etag}},
                                httplib::Headers{{"If-Modified-Since", modified}}}) {
      const auto again = Get(path, headers);
      ASSERT_TRUE(again) << path;
      EXPECT_EQ(again->status, 304) << path;
      EXPECT_TRUE(again->body.empty()) << path;
      EXPECT_EQ(again->get_header_value("ETag"), etag) << path;
    }
  }

  // Fetched ahead of both changes below, so that its validators can be tried after each of them.
  const auto before = Get(kNews);
  // Another feed's change leaves this one's validators alone.
  server->Store().AddItem(Feed::kBlog, "", "日記", "", 1349571600);
  EXPECT_EQ(Get(kNews, {{"If-None-Match", before->get_header_value("ETag")}})->status, 304);

  server->Store().AddItem(Feed::kNews, "発売", "次", "", 1349571700);
  // Both old validators go along, as from a client that kept them. The tag decides, and it no
  // longer matches, so the whole feed comes back.
  const auto after = Get(kNews, {{"If-None-Match", before->get_header_value("ETag")},
                                 {"If-Modified-Since", before->get_header_value("Last-Modified")}});
  ASSERT_TRUE(after);
  EXPECT_EQ(after->status, 200);
  EXPECT_NE(after->body.find("次"), std::string::npos);
  EXPECT_NE(after->get_header_value("ETag"), before->get_header_value("ETag"));
  // Within the same second as the first rendering, and still a later date.
  EXPECT_GT(HttpCaching::ParseHttpDate(after->get_header_value("Last-Modified")),
            HttpCaching::ParseHttpDate(before->get_header_value("Last-Modified")));
}

TEST_F(CachedFeeds, CompressOnlyForClientsThatAcceptIt) {
  const auto plain = Get(kNews);
  const auto zipped = Get(kNews, {{"Accept-Encoding", "gzip"}});
  // This header names gzip only to refuse it, so looking for the bare word would compress where
  // the client cannot read the result.
  const auto refused = Get(kNews, {{"Accept-Encoding", "gzip;q=0, identity"}});
  ASSERT_TRUE(plain && zipped && refused);
  EXPECT_EQ(plain->get_header_value("Content-Encoding"), "");
  EXPECT_EQ(refused->get_header_value("Content-Encoding"), "");
  EXPECT_EQ(zipped->get_header_value("Content-Encoding"), "gzip");
  // Vary tells shared caches to keep the two forms apart; without it one could hand the gzip bytes
  // to a client that did not ask for them.
  EXPECT_EQ(zipped->get_header_value("Vary"), "Accept-Encoding");
  // The client inflates what it gets: the same feed, under its own tag.
  EXPECT_EQ(zipped->body, plain->body);
  EXPECT_NE(zipped->get_header_value("ETag"), plain->get_header_value("ETag"));
  // The gzip form can be confirmed by its own tag, just as the plain one can.
  EXPECT_EQ(
      Get(kNews, {{"Accept-Encoding", "gzip"}, {"If-None-Match", zipped->get_header_value("ETag")}})
          ->status,
      304);
}

TEST_F(CachedFeeds, TheMascotsOwnClientGetsNotModified) {
  // The mascot reads through the polite layer over its transport.
  CurlHttpClient transport;
  ConditionalGetClient mascot(transport);
  const std::string url = server->NewsFeedUrl();
  // One client object makes all three requests, since it has to remember the validators and the
  // body between them.
  const HttpResponse first = mascot.Get(url);
  ASSERT_TRUE(first.ok) << first.error;
  EXPECT_EQ(first.status, 200);
  const HttpResponse second = mascot.Get(url);
  ASSERT_TRUE(second.ok) << second.error;
  EXPECT_EQ(second.status, 304);
  // A 304 arrives without a body, so equal bodies show that ConditionalGetClient fills in the one
  // it kept while leaving the status at 304.
  EXPECT_EQ(second.body, first.body);

  // After this change the remembered validators are out of date, and the client must pass on the
  // new body instead of its kept copy.
  server->Store().AddItem(Feed::kNews, "告知", "新しい", "", 1349571700);
  const HttpResponse third = mascot.Get(url);
  EXPECT_EQ(third.status, 200);
  EXPECT_NE(third.body.find("新しい"), std::string::npos);
}

TEST_F(CachedFeeds, IdleKeepAliveConnectionsDoNotHoldUpOthers) {
  // More idle connections than the four threads the server once had, each kept open after a
  // request, as mascots and balancers keep theirs.
  std::vector<std::unique_ptr<httplib::Client>> idle;
  // The vector holds on to the clients because destroying one would close its connection. The
  // completed request leaves each connection idle after use, not merely opened.
  for (int i = 0; i < 12; ++i) {
    idle.push_back(std::make_unique<httplib::Client>("127.0.0.1", server->Port()));
    idle.back()->set_keep_alive(true);
    ASSERT_EQ(idle.back()->Get(kNews)->status, 200);
  }
  httplib::Client fresh("127.0.0.1", server->Port());
  // Well below the time the idle connections are kept: a server that waits for them fails here.
  fresh.set_read_timeout(2, 0);
  const auto response = fresh.Get(kNews);
  ASSERT_TRUE(response) << httplib::to_string(response.error());
  EXPECT_EQ(response->status, 200);
}

// Builds a request for calling Handle and AnswerFromCache directly, with no socket between. It has
// only the headers passed in, so without an Accept-Encoding the plain form is asked for.
HttpServerRequest Request(const char* method, const char* target,
                          std::vector<std::pair<std::string, std::string>> headers = {}) {
  HttpServerRequest request;
  request.method = method;
  request.SetTarget(target);
  request.headers = std::move(headers);
  request.remote_addr = "127.0.0.1";
  return request;
}

// A rendered feed is answered without a worker; that answer must be the handler's own, and never
// one the store has moved past.
TEST_F(CachedFeeds, AnswerFromTheCacheAsTheHandlerWouldAndNeverStale) {
  HttpServerResponse plain;
  // This first rendering supplies the validators for the conditional requests in the list below.
  server->Handle(Request("GET", kNews), plain);
  const std::string etag = plain.get_header_value("ETag");
  const std::vector<HttpServerRequest> feeds = {
      Request("GET", kNews),
      Request("HEAD", kNews),
      Request("GET", kNews, {{"Accept-Encoding", "gzip"}}),
      Request("GET", kNews, {{"If-None-Match", etag}}),
      Request("GET", kNews, {{"If-Modified-Since", plain.get_header_value("Last-Modified")}}),
      Request("GET", "/mobbit/02/widjet/rss.php?mode=question"),
      Request("GET", "/mobbit/blog.rss"),
      Request("GET", "/mobbit/timeline.rss")};
  for (const auto& request : feeds) {
    HttpServerResponse handled;
    // Handle has to run before AnswerFromCache: it leaves behind the rendering that the quick
    // answer is taken from. The question, blog and timeline feeds have not been rendered before
    // their turn in this loop.
    server->Handle(request, handled);
    HttpServerResponse quick;
    ASSERT_TRUE(server->AnswerFromCache(request, quick)) << request.method << " " << request.target;
    EXPECT_EQ(quick.status, handled.status) << request.target;
    // The headers are compared as a whole, so a validator or a Vary line present on only one of
    // the two ways fails here.
    EXPECT_EQ(quick.headers, handled.headers) << request.target;
    EXPECT_EQ(quick.body, handled.body) << request.target;
  }

  // What only the handler may answer: posts, pages, the console, a feed it would refuse.
  for (const auto& request :
       {Request("POST", "/mobbit/02/widjet/rss.php"), Request("GET", "/mobbit/"),
        Request("GET", "/mobbit/02/widjet/rss.php?mode=other"), Request("GET", "/admin/"),
        Request("GET", "/healthz"), Request("DELETE", kNews)}) {
    HttpServerResponse quick;
    // False passes the request on to the handler. An unknown mode must not be taken for the news
    // feed, although the path is the same and the news is already kept.
    EXPECT_FALSE(server->AnswerFromCache(request, quick)) << request.method << request.target;
  }

  // A change through this server is seen at once: the kept rendering is not answered again.
  server->Store().AddItem(Feed::kNews, "発売", "次", "", 1349571700);
  HttpServerResponse stale;
  EXPECT_FALSE(server->AnswerFromCache(Request("GET", kNews), stale));
  HttpServerResponse fresh;
  // Handling the request once renders the changed store, and from then on the cache can answer
  // again.
  server->Handle(Request("GET", kNews), fresh);
  HttpServerResponse quick;
  ASSERT_TRUE(server->AnswerFromCache(Request("GET", kNews), quick));
  EXPECT_NE(quick.body.find("次"), std::string::npos);
  EXPECT_EQ(quick.body, fresh.body);
}

TEST(PublicUrl, TakesAnHttpOrHttpsOriginWithAnOptionalPath) {
  // On the right is the form that is kept. A closing slash is dropped, after a bare host as well
  // as after a path, so that adding /mobbit/item/ does not double it; port and IPv6 brackets stay.
  const std::pair<const char*, const char*> taken[] = {
      {"https://news.example.org", "https://news.example.org"},
      {"https://news.example.org/", "https://news.example.org"},
      {"http://192.0.2.1:8080/news/", "http://192.0.2.1:8080/news"},
      {"https://[2001:db8::1]:8443", "https://[2001:db8::1]:8443"},
  };
  for (const auto& [url, normalized] : taken) EXPECT_EQ(PublicUrl::Normalized(url), normalized);
  // Refused are a missing or different scheme, an empty host, a port that is empty or above 65535,
  // user names, queries, fragments, blanks, angle brackets, and a bracketed address that is left
  // open or is not IPv6.
  for (const char* url :
       {"", "news.example.org", "ftp://news.example.org", "javascript:alert(1)", "https://",
        "https://news.example.org:", "https://news.example.org:99999", "https://user@news.example",
        "https://news.example.org/?a=1", "https://news.example.org/#top", "https://a b.example",
        "https://news.example.org/<x>", "https://[2001:db8::1", "https://[zz::1]"}) {
    EXPECT_THROW(PublicUrl::Normalized(url), std::invalid_argument) << url;
  }
}

TEST(FeedLinks, NameThePublicUrlWhateverHostTheClientSends) {
  IconvCodepage codepage;
  NewsServerOptions options;
  // Given with a closing slash, while the link expected below has a single slash after the host:
  // the server has to normalize the option itself.
  options.publicUrl = "https://news.example.org/";
  NewsServer server(codepage, ":memory:", options);
  const std::int64_t id = server.Store().AddItem(Feed::kNews, "告知", "t", "", 1349571600);
  // Port 0 lets the system choose a free port, which Port() then reports.
  server.Start("127.0.0.1", 0);
  httplib::Client client("127.0.0.1", server.Port());
  // Stops after the item's number, so whatever ends the link is left open.
  const std::string link = "<link>https://news.example.org/mobbit/item/" + std::to_string(id);
  std::string etag;
  for (const char* host : {"a.example", "b.example:8080", "127.0.0.1"}) {
    const auto response = client.Get(kNews, {{"Host", host}});
    ASSERT_TRUE(response) << host;
    EXPECT_NE(response->body.find(link), std::string::npos) << host;
    // The rendering is shared, so a host taken from one request would end up in the feeds of other
    // clients.
    EXPECT_EQ(response->body.find(host), std::string::npos) << host;
    // One rendering serves every client.
    if (etag.empty()) etag = response->get_header_value("ETag");
    EXPECT_EQ(response->get_header_value("ETag"), etag) << host;
  }
  // Pages name the public address as well, not just feeds.
  EXPECT_NE(client.Get("/mobbit/", {{"Host", "a.example"}})->body.find("https://news.example.org/"),
            std::string::npos);

  // Without one, the links name the listen address.
  NewsServer plain(codepage, ":memory:");
  plain.Store().AddItem(Feed::kNews, "告知", "t", "", 1349571600);
  plain.Start("127.0.0.1", 0);
  const auto response =
      httplib::Client("127.0.0.1", plain.Port()).Get(kNews, {{"Host", "evil.example"}});
  ASSERT_TRUE(response);
  EXPECT_NE(response->body.find("<link>" + plain.BaseUrl() + "item/"), std::string::npos);
  EXPECT_EQ(response->body.find("evil.example"), std::string::npos);

  options.publicUrl = "news.example.org";
  // The constructor checks the address, so a bad setting is reported before the server listens.
  EXPECT_THROW(NewsServer(codepage, ":memory:", options), std::invalid_argument);
}

TEST(FeedDates, AreTheStoresChangeTimeWhicheverServerRendersTheFeedAndWhen) {
  const auto backend = MakeStoreBackend("sqlite");
  ASSERT_TRUE(backend);
  IconvCodepage codepage;
  // Each Open gives a store on the same database, so the second server below sees this item but
  // has none of the first one's renderings.
  NewsServer first(codepage, backend->Open());
  first.Store().AddItem(Feed::kNews, "告知", "t", "", 1349571600);
  first.Start("127.0.0.1", 0);
  const auto rendered = httplib::Client("127.0.0.1", first.Port()).Get(kNews);
  ASSERT_TRUE(rendered);
  const std::string modified = rendered->get_header_value("Last-Modified");
  // The date comes from the store's record of its last change, which any server on that database
  // can read.
  EXPECT_EQ(modified, HttpCaching::HttpDate(first.Store().Changes().changedAt));

  // Rendered again later, by a server that never kept it: a client that sends only the date
  // still has what is current.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  // HTTP dates count whole seconds, and the pause of 1100 ms makes sure the clock has reached a
  // later one. If the date were taken when rendering, this server's would be later than the one
  // sent, and the answer would be 200 instead of 304.
  NewsServer second(codepage, backend->Open());
  second.Start("127.0.0.1", 0);
  httplib::Client client("127.0.0.1", second.Port());
  const auto again = client.Get(kNews, {{"If-Modified-Since", modified}});
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 304);
  EXPECT_EQ(client.Get(kNews)->get_header_value("Last-Modified"), modified);
}

}  // namespace
