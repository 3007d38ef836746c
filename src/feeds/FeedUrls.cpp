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

}  // namespace

FeedUrls FeedUrls::Defaults() {
  return FeedUrls{AsFolder(feedurls::kNewsServer), feedurls::kTimelineFeed, feedurls::kBlogFeed};
}

std::string FeedUrls::NewsUrl() const { return AnswerPostUrl() + "?mode=rss"; }

std::string FeedUrls::QuestionUrl() const { return AnswerPostUrl() + "?mode=question"; }

std::string FeedUrls::AnswerPostUrl() const {
  return AsFolder(newsServer) + std::string(kWidgetScript);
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
