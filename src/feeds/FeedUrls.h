#pragma once
// Where the mascot reads its feeds: the news server's project folder, the timeline feed and the
// blog feed relay. The defaults are build settings; the command line may override them.
#include <string>
#include <vector>

struct FeedUrls {
  // The news server's project folder, ending in "/"; its widget script lies below it.
  std::string newsServer;
  std::string timelineFeed;
  std::string blogFeed;

  // The URLs the program was built with.
  static FeedUrls Defaults();

  // The widget script's news feed, question feed and answer form target.
  std::string NewsUrl() const;
  std::string QuestionUrl() const;
  std::string AnswerPostUrl() const;
};

// Takes the options --news-server URL, --timeline-feed URL and --blog-feed URL out of `args`
// and applies them to `urls`; every other argument stays, in order. False with a one-line reason
// in `error` when an option lacks its URL or the URL is not http or https; `urls` then keeps the
// overrides applied before the faulty option.
bool ApplyFeedUrlOptions(std::vector<std::string>& args, FeedUrls& urls, std::string& error);
