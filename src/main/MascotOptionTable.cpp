/*
 * Registers the mascot's options on a CLI11 app and lets the parse write the results straight into
 * the caller's structs. Nothing is read at registration: the callbacks and bound fields are filled
 * later, so `options` and `said` must outlive the parse. An option that is not given leaves its
 * field as the caller set it.
 */
#include "main/MascotOptionTable.h"

#include <string>

namespace {

constexpr std::int64_t kMaxSeconds = 1000000000;

// Built once and shared by the three feed options.
const CLI::Validator& HttpUrl() {
  static const CLI::Validator validator(
      [](std::string& url) {
        // CLI11 takes an empty string as acceptance and other text as the error to show.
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
    // The callback runs after this function has returned, so it copies the member pointer out of
    // the local table instead of keeping a reference to `feed`.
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

CLI::Option* AddSayOptions(CLI::App& app, SaidRequest& said) {
  CLI::Option* say = app.add_option("--say", said.text,
                                    "hand TEXT to the mascot running for this user as a notice, "
                                    "and end (0 taken, 1 none runs or it refused, 2 usage)")
                         ->type_name("TEXT");
  // needs(say) makes the parse fail when --link comes without --say.
  app.add_option("--link", said.link, "the link of the --say notice's title")
      ->type_name("URL")
      ->needs(say);
  app.add_option("--category", said.category,
                 "the --say notice's printing act: 告知 (the default), イベント or 発売")
      ->check(CLI::IsMember({"告知", "イベント", "発売"}))
      ->type_name("CATEGORY")
      ->needs(say);
  return say;
}
