#pragma once
// The command line of mobbit-feedcat: which reader takes the feed, and where the feed is.
#include <CLI/CLI.hpp>
#include <string>

struct FeedcatCommand {
  std::string reader = "news";
  std::string source;  // a URL, or a file
};

void AddFeedcatOptions(CLI::App& app, FeedcatCommand& command);
