/*
 * Pins the addresses built from the default settings and the rule for which addresses count as
 * HTTP.
 */
#include "feeds/FeedUrls.h"

#include <gtest/gtest.h>

namespace {

TEST(FeedUrls, DefaultsBuildTheWidgetScriptUrls) {
  FeedUrls urls = FeedUrls::Defaults();
  EXPECT_EQ(urls.newsServer, "http://news.mobbit.example/mobbit/");
  // The news and question addresses share one script and differ only in their mode; answers are
  // posted to the same script without a query.
  EXPECT_EQ(urls.NewsUrl(), "http://news.mobbit.example/mobbit/02/widjet/rss.php?mode=rss");
  EXPECT_EQ(urls.QuestionUrl(),
            "http://news.mobbit.example/mobbit/02/widjet/rss.php?mode=question");
  EXPECT_EQ(urls.AnswerPostUrl(), "http://news.mobbit.example/mobbit/02/widjet/rss.php");
  EXPECT_EQ(urls.timelineFeed, "http://api.social.example/statuses/user_timeline/4242.rss");
  EXPECT_EQ(urls.blogFeed, "http://feeds.relay.example/mobbit-blog");
}

TEST(FeedUrls, OnlyHttpAndHttpsUrlsAreAccepted) {
  for (const char* url : {"http://127.0.0.1:8080/x", "HTTPS://b.example/feed"}) {
    EXPECT_TRUE(IsHttpUrl(url)) << url;
  }
  for (const char* url : {"", "http://", "file:///etc/passwd", "javascript:alert(1)", "ftp://a"}) {
    EXPECT_FALSE(IsHttpUrl(url)) << url;
  }
}

}  // namespace
