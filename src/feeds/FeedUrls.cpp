#include "feeds/FeedUrls.h"

#include <string_view>

#include "feeds/FeedUrlDefaults.h"

namespace {

constexpr std::string_view kWidgetScript = "02/widjet/rss.php";

// The folder with its closing slash, so that a server given as ".../mobbit" still has the widget
// script below it rather than beside it.
std::string AsFolder(std::string url) {
  if (url.empty() || url.back() != '/') url.push_back('/');
  return url;
}

bool IsHttpUrl(std::string_view url) {
  auto startsWith = [&](std::string_view scheme) {
    if (url.size() <= scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
      char c = url[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != scheme[i]) return false;
    }
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

}  // namespace

FeedUrls FeedUrls::Defaults() {
  return FeedUrls{AsFolder(feedurls::kNewsServer), feedurls::kTimelineFeed, feedurls::kBlogFeed};
}

std::string FeedUrls::NewsUrl() const { return AnswerPostUrl() + "?mode=rss"; }

std::string FeedUrls::QuestionUrl() const { return AnswerPostUrl() + "?mode=question"; }

std::string FeedUrls::AnswerPostUrl() const {
  return AsFolder(newsServer) + std::string(kWidgetScript);
}

bool ApplyFeedUrlOptions(std::vector<std::string>& args, FeedUrls& urls, std::string& error) {
  struct Option {
    std::string_view name;
    std::string FeedUrls::*field;
  };
  const Option options[] = {{"--news-server", &FeedUrls::newsServer},
                            {"--timeline-feed", &FeedUrls::timelineFeed},
                            {"--blog-feed", &FeedUrls::blogFeed}};
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const Option* option = nullptr;
    for (const Option& candidate : options) {
      if (args[i] == candidate.name) option = &candidate;
    }
    if (option == nullptr) {
      rest.push_back(args[i]);
      continue;
    }
    if (i + 1 >= args.size()) {
      error = std::string(option->name) + " needs a URL";
      return false;
    }
    const std::string& url = args[++i];
    if (!IsHttpUrl(url)) {
      error = std::string(option->name) + " takes an http or https URL, not \"" + url + "\"";
      return false;
    }
    urls.*(option->field) = option->field == &FeedUrls::newsServer ? AsFolder(url) : url;
  }
  args = std::move(rest);
  error.clear();
  return true;
}
