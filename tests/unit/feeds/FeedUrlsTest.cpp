#include "feeds/FeedUrls.h"

#include <gtest/gtest.h>

namespace {

TEST(FeedUrls, DefaultsBuildTheWidgetScriptUrls) {
  FeedUrls urls = FeedUrls::Defaults();
  EXPECT_EQ(urls.newsServer, "http://news.mobbit.example/mobbit/");
  EXPECT_EQ(urls.NewsUrl(), "http://news.mobbit.example/mobbit/02/widjet/rss.php?mode=rss");
  EXPECT_EQ(urls.QuestionUrl(),
            "http://news.mobbit.example/mobbit/02/widjet/rss.php?mode=question");
  EXPECT_EQ(urls.AnswerPostUrl(), "http://news.mobbit.example/mobbit/02/widjet/rss.php");
  EXPECT_EQ(urls.timelineFeed, "http://api.social.example/statuses/user_timeline/4242.rss");
  EXPECT_EQ(urls.blogFeed, "http://feeds.relay.example/mobbit-blog");
}

TEST(FeedUrls, CommandLineOverridesAreTakenOutOfTheArguments) {
  FeedUrls urls = FeedUrls::Defaults();
  std::vector<std::string> args = {"--headless",
                                   "--news-server",
                                   "http://127.0.0.1:8080/x",
                                   "--run-for",
                                   "60",
                                   "--blog-feed",
                                   "https://b.example/feed",
                                   "--timeline-feed",
                                   "http://t.example/1.rss"};
  std::string error;
  ASSERT_TRUE(ApplyFeedUrlOptions(args, urls, error)) << error;
  EXPECT_EQ(args, (std::vector<std::string>{"--headless", "--run-for", "60"}));
  EXPECT_EQ(urls.NewsUrl(), "http://127.0.0.1:8080/x/02/widjet/rss.php?mode=rss");
  EXPECT_EQ(urls.blogFeed, "https://b.example/feed");
  EXPECT_EQ(urls.timelineFeed, "http://t.example/1.rss");
}

TEST(FeedUrls, RejectsAMissingOrNonHttpUrl) {
  const std::vector<std::string> bad[] = {
      {"--news-server"},
      {"--blog-feed", "file:///etc/passwd"},
      {"--timeline-feed", "http://"},
      {"--news-server", "javascript:alert(1)"},
  };
  for (auto args : bad) {
    FeedUrls urls = FeedUrls::Defaults();
    std::string error;
    EXPECT_FALSE(ApplyFeedUrlOptions(args, urls, error)) << args.back();
    EXPECT_NE(error.find(args.front()), std::string::npos) << error;
    EXPECT_EQ(urls.blogFeed, FeedUrls::Defaults().blogFeed);
  }
  std::vector<std::string> none;
  FeedUrls urls = FeedUrls::Defaults();
  std::string error;
  EXPECT_TRUE(ApplyFeedUrlOptions(none, urls, error));
}

}  // namespace
