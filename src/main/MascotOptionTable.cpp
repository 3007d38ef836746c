#include "main/MascotOptionTable.h"

#include <string>

namespace {

constexpr std::int64_t kMaxSeconds = 1000000000;

const CLI::Validator& HttpUrl() {
  static const CLI::Validator validator(
      [](std::string& url) {
        return IsHttpUrl(url) ? std::string() : "takes an http or https URL, not \"" + url + "\"";
      },
      "");
  return validator;
}

}  // namespace

void AddMascotOptions(CLI::App& app, MascotOptions& options) {
  const struct {
    const char* name;
    std::string FeedUrls::*field;
    const char* help;
  } feeds[] = {
      {"--news-server", &FeedUrls::newsServer, "the news server's project folder"},
      {"--timeline-feed", &FeedUrls::timelineFeed, "the timeline feed"},
      {"--blog-feed", &FeedUrls::blogFeed, "the blog feed"},
  };
  for (const auto& feed : feeds) {
    app.add_option_function<std::string>(
           feed.name,
           [&options, field = feed.field](const std::string& url) { options.urls.*field = url; },
           feed.help)
        ->check(HttpUrl())
        ->type_name("URL");
  }
  app.add_option_function<std::string>(
         "--settings", [&options](const std::string& path) { options.settingsPath = path; },
         "the settings file instead of RssMobbit.init in the usual folder")
      ->type_name("PATH");
  app.add_option_function<std::int64_t>(
         "--check-interval", [&options](std::int64_t seconds) { options.checkInterval = seconds; },
         "seconds between feed checks")
      ->check(CLI::Range(std::int64_t{1}, kMaxSeconds))
      ->type_name("SECONDS");
}
