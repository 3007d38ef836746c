// The mascot's options as both builds take them (this file runs on Linux and under Wine): the
// same names, the same rules, --help and --version with status 0, one-line errors with status 2.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/Version.h"
#include "main/MascotOptionTable.h"

namespace {

// An empty `status` means the program should go on and run; a value is the exit status to end
// with.
struct Parsed {
  std::optional<int> status;
  MascotOptions options;
  std::string out;
  std::string err;
};

Parsed Parse(const std::vector<std::string>& args) {
  Parsed parsed;
  CLI::App app("test", "rssmobbit");
  AddVersionFlag(app);
  AddMascotOptions(app, parsed.options);
  // ParseCommandLine prints its help and errors, so both streams are captured around it. Both
  // captures must be ended before returning, or the next call could not start its own.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  parsed.status = ParseCommandLine(app, args);
  parsed.out = testing::internal::GetCapturedStdout();
  parsed.err = testing::internal::GetCapturedStderr();
  return parsed;
}

TEST(MascotOptions, GivenValuesReachTheOptions) {
  // Values are taken both as a separate argument and after an equals sign.
  const Parsed p = Parse({"--news-server", "http://127.0.0.1:8080/x", "--blog-feed",
                          "https://b.example/feed", "--timeline-feed=http://t.example/1.rss",
                          "--check-interval", "30", "--settings", "my.init"});
  ASSERT_FALSE(p.status.has_value()) << p.err;
  // The news option gives only the server part; the fixed path and query are appended to it.
  EXPECT_EQ(p.options.urls.NewsUrl(), "http://127.0.0.1:8080/x/02/widjet/rss.php?mode=rss");
  EXPECT_EQ(p.options.urls.blogFeed, "https://b.example/feed");
  EXPECT_EQ(p.options.urls.timelineFeed, "http://t.example/1.rss");
  EXPECT_EQ(p.options.checkInterval, 30);
  EXPECT_EQ(p.options.settingsPath, "my.init");

  const Parsed none = Parse({});
  ASSERT_FALSE(none.status.has_value());
  EXPECT_EQ(none.options.urls.NewsUrl(), FeedUrls::Defaults().NewsUrl());
  // Without the option the interval stays empty instead of holding a default number, so the caller
  // can tell that none was given.
  EXPECT_FALSE(none.options.checkInterval.has_value());
}

TEST(MascotOptions, BadOptionsAndValuesEndWithStatus2AndOneLine) {
  // Covers a missing value, addresses with another scheme or no host, intervals out of range or
  // not whole numbers, an unknown option and a stray argument.
  const std::vector<std::string> bad[] = {
      {"--news-server"},
      {"--blog-feed", "file:///etc/passwd"},
      {"--timeline-feed", "http://"},
      {"--news-server", "javascript:alert(1)"},
      {"--check-interval", "0"},
      {"--check-interval", "1.5"},
      {"--check-interval", "ten"},
      {"--check-interval", "1000000001"},
      {"--nonsense"},
      {"stray"},
  };
  for (const auto& args : bad) {
    const Parsed p = Parse(args);
    EXPECT_EQ(p.status, 2) << args.back();
    EXPECT_EQ(p.err.rfind("rssmobbit: ", 0), 0u) << p.err;
    // The first newline must also be the last character, which makes the message exactly one line.
    EXPECT_EQ(p.err.find('\n'), p.err.size() - 1) << p.err;
    // A refused address must not reach the options, so the default feed is still there.
    EXPECT_EQ(p.options.urls.blogFeed, FeedUrls::Defaults().blogFeed);
  }
}

TEST(MascotOptions, HelpAndVersionPrintAndEndWithStatus0) {
  const Parsed help = Parse({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* name : {"--news-server", "--timeline-feed", "--blog-feed", "--check-interval",
                           "--settings", "--version"}) {
    EXPECT_NE(help.out.find(name), std::string::npos) << name;
  }
  const Parsed version = Parse({"--version"});
  EXPECT_EQ(version.status, 0);
  // The version is the entire output, with nothing on the error stream, so scripts can read it
  // directly.
  EXPECT_EQ(version.out, std::string("rssmobbit ") + kMobbitVersion + "\n");
  EXPECT_EQ(version.err, "");
}

}  // namespace
