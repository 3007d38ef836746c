#pragma once
// The command line of mobbit-feedcat: which reader takes the feed, where the feed is, and whether
// to say what was read.
#include <CLI/CLI.hpp>
#include <string>

struct FeedcatCommand {
  std::string reader = "news";
  std::string source;  // a URL, or a file
  // First print the format read and the address it was read from.
  bool showFeed = false;
};

void AddFeedcatOptions(CLI::App& app, FeedcatCommand& command);
