// Feeds served from memory: validators, 304s, gzip, and a new rendering once the store changes;
// and connections that wait idle do not hold up others.
#include <gtest/gtest.h>

#include "feeds/ConditionalGetClient.h"
#include "newsd/HttpCaching.h"
#include "platform/posix/CurlHttpClient.h"
#include "unit/newsd/ServerFixture.h"

namespace {

constexpr const char* kNews = "/mobbit/02/widjet/rss.php?mode=rss";

TEST(HttpCaching, MatchesValidatorsAndEncodingsAsClientsSendThem) {
  const std::string tag = HttpCaching::EntityTag("body");
  const std::string gzipTag = HttpCaching::EntityTag("body", "-gzip");
  EXPECT_NE(tag, gzipTag);
  EXPECT_NE(tag, HttpCaching::EntityTag("bodz"));
  const std::int64_t modified = 1349571600;  // Sun, 07 Oct 2012 01:00:00 GMT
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
  CachedFeeds() {
    server->Store().AddItem(Feed::kNews, "告知", "最初", "", 1349571600);
    Start();
  }

  httplib::Result Get(const char* path, httplib::Headers headers = {}) {
    return client->Get(path, headers);
  }
};

TEST_F(CachedFeeds, AnswerNotModifiedUntilTheStoreChanges) {
  for (const char* path : {kNews, "/mobbit/02/widjet/rss.php?mode=question", "/mobbit/blog.rss",
                           "/mobbit/timeline.rss"}) {
    const auto first = Get(path);
    ASSERT_TRUE(first) << path;
    const std::string etag = first->get_header_value("ETag");
    const std::string modified = first->get_header_value("Last-Modified");
    ASSERT_FALSE(etag.empty()) << path;
    ASSERT_FALSE(modified.empty()) << path;
    for (const auto& headers : {httplib::Headers{{"If-None-Match", etag}},
                                httplib::Headers{{"If-Modified-Since", modified}}}) {
      const auto again = Get(path, headers);
      ASSERT_TRUE(again) << path;
      EXPECT_EQ(again->status, 304) << path;
      EXPECT_TRUE(again->body.empty()) << path;
      EXPECT_EQ(again->get_header_value("ETag"), etag) << path;
    }
  }

  const auto before = Get(kNews);
  // Another feed's change leaves this one's validators alone.
  server->Store().AddItem(Feed::kBlog, "", "日記", "", 1349571600);
  EXPECT_EQ(Get(kNews, {{"If-None-Match", before->get_header_value("ETag")}})->status, 304);

  server->Store().AddItem(Feed::kNews, "発売", "次", "", 1349571700);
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
  const auto refused = Get(kNews, {{"Accept-Encoding", "gzip;q=0, identity"}});
  ASSERT_TRUE(plain && zipped && refused);
  EXPECT_EQ(plain->get_header_value("Content-Encoding"), "");
  EXPECT_EQ(refused->get_header_value("Content-Encoding"), "");
  EXPECT_EQ(zipped->get_header_value("Content-Encoding"), "gzip");
  EXPECT_EQ(zipped->get_header_value("Vary"), "Accept-Encoding");
  // The client inflates what it gets: the same feed, under its own tag.
  EXPECT_EQ(zipped->body, plain->body);
  EXPECT_NE(zipped->get_header_value("ETag"), plain->get_header_value("ETag"));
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
  const HttpResponse first = mascot.Get(url);
  ASSERT_TRUE(first.ok) << first.error;
  EXPECT_EQ(first.status, 200);
  const HttpResponse second = mascot.Get(url);
  ASSERT_TRUE(second.ok) << second.error;
  EXPECT_EQ(second.status, 304);
  EXPECT_EQ(second.body, first.body);

  server->Store().AddItem(Feed::kNews, "告知", "新しい", "", 1349571700);
  const HttpResponse third = mascot.Get(url);
  EXPECT_EQ(third.status, 200);
  EXPECT_NE(third.body.find("新しい"), std::string::npos);
}

TEST_F(CachedFeeds, IdleKeepAliveConnectionsDoNotHoldUpOthers) {
  // More idle connections than the four threads the server once had, each kept open after a
  // request, as mascots and balancers keep theirs.
  std::vector<std::unique_ptr<httplib::Client>> idle;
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

}  // namespace
