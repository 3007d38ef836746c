// The Linux program's own options around the mascot's: the headless run and the demo mode.
#include "main/RssMobbitOptions.h"

#include <gtest/gtest.h>

#include "cli/CommandLine.h"

namespace {

struct ParsedRun {
  std::optional<int> status;
  RssMobbitCommand command;
};

// Every call builds its own app and command, so no run sees values left by another. An accepted
// line leaves the status empty, while the refusals below expect 2. What the parser prints to
// stderr is captured and dropped to keep the test output readable.
ParsedRun ParseRun(const std::vector<std::string>& args) {
  ParsedRun parsed;
  CLI::App app("test", "rssmobbit");
  AddRssMobbitOptions(app, parsed.command);
  testing::internal::CaptureStderr();
  parsed.status = ParseCommandLine(app, args);
  testing::internal::GetCapturedStderr();
  return parsed;
}

TEST(RssMobbitOptions, HeadlessRunTakesItsOptions) {
  const ParsedRun p = ParseRun({"--headless", "--run-for", "120.5", "--trace", "-", "--script",
                                "s.txt", "--snapshot-every", "5", "shots", "--demo", "--demo-db",
                                "d.sqlite", "--settings", "x.init"});
  ASSERT_FALSE(p.status.has_value());
  const RssMobbitCommand& c = p.command;
  EXPECT_TRUE(c.headless);
  EXPECT_TRUE(c.demo);
  EXPECT_EQ(c.demoDatabase, "d.sqlite");
  // The option is in seconds and may have a fraction, while the field holds milliseconds: 120.5 *
  // 1000 = 120500.
  EXPECT_EQ(c.options.runForMs, 120500);
  EXPECT_EQ(c.options.tracePath, "-");
  EXPECT_EQ(c.options.scriptPath, "s.txt");
  // One option takes two values, the interval and then the folder: "5 shots" gives 5000 ms and
  // "shots".
  EXPECT_EQ(c.options.snapshotEveryMs, 5000);
  EXPECT_EQ(c.options.snapshotDir, "shots");
  EXPECT_TRUE(c.settingsGiven);
  EXPECT_EQ(c.options.mascot.settingsPath, "x.init");

  const ParsedRun desktop = ParseRun({"--demo"});
  ASSERT_FALSE(desktop.status.has_value());
  EXPECT_FALSE(desktop.command.headless);
  EXPECT_FALSE(desktop.command.settingsGiven);
}

TEST(RssMobbitOptions, SayTakesItsNotice) {
  const ParsedRun p = ParseRun(
      {"--say", "ビルドが終わりました", "--link", "https://example.org/log", "--category", "発売"});
  ASSERT_FALSE(p.status.has_value());
  EXPECT_TRUE(p.command.say);
  EXPECT_EQ(p.command.said.text, "ビルドが終わりました");
  EXPECT_EQ(p.command.said.link, "https://example.org/log");
  EXPECT_EQ(p.command.said.category, "発売");
  EXPECT_FALSE(ParseRun({"--demo"}).command.say);
}

TEST(RssMobbitOptions, RefusesWhatTheRunCannotDo) {
  // A row fails for one of these reasons: an option without the one it depends on, a number out of
  // range, a missing folder, --say joined with another mode, or a category that is not accepted,
  // unlike 発売 above.
  const std::vector<std::string> bad[] = {
      {"--run-for", "5"},  // headless only
      {"--trace", "-"},
      {"--headless", "--run-for", "-1"},
      {"--headless", "--snapshot-every", "0", "dir"},
      {"--headless", "--snapshot-every", "5"},
      {"--demo-db", "d.sqlite"},  // needs --demo
      {"--say", "x", "--headless"},
      {"--say", "x", "--demo"},
      {"--link", "https://example.org"},  // needs --say
      {"--say", "x", "--category", "ニュース"},
  };
  for (const auto& args : bad)
    EXPECT_EQ(ParseRun(args).status, 2) << args.front() << " " << args.back();
}

}  // namespace
