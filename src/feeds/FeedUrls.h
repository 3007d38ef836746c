#pragma once
// Where the mascot reads its feeds: the news server's project folder, the timeline feed and the
// blog feed relay. The defaults are build settings; the command line may override them.
#include <string>
#include <string_view>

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

// True for an absolute http or https URL with something after the scheme; the only URLs the
// mascot may be pointed at.
bool IsHttpUrl(std::string_view url);
