/*
 * Turns the command line of mobbit-newsd into a running server or a single operation on its
 * database. Run builds the CLI11 parser from the two tables below, and parsing fills options_ by
 * option name; the chosen command's method then reads its values back through Has and Option,
 * checks them and opens the store. Bad arguments end in exit status 2, whether a method returns
 * Usage or throws std::invalid_argument, while other exceptions caught by Run give 1. Serve blocks
 * until a stop signal arrives; the other commands do one job and return.
 */
#include "NewsdCommand.h"

#include <signal.h>
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "newsd/admin/SetPassword.h"
#include "newsd/content/JsonText.h"
#include "newsd/content/RssDate.h"
#include "newsd/content/SampleContent.h"
#include "newsd/server/NewsServer.h"
#include "newsd/store/NewsStore.h"
#include "newsd/store/StoreRows.h"
#include "platform/posix/IconvCodepage.h"
#include "text/WebLink.h"

namespace {

constexpr const char* kHelpHint = " (usage: mobbit-newsd --help)";

// One row of the option table, registered by Run on each command it names. A null value makes it a
// flag, many makes it a list, and anything else is a single string. A row with many set needs a
// value too, since that branch is tested first and passes value on as the type name.
struct OptionSpec {
  const char* name;
  const char* value;  // nullptr: a flag
  const char* help;
  // Names from kCommands; an unlisted one makes commands.at throw in Run before anything is
  // parsed.
  std::vector<const char*> commands;
  // Takes several values, also over several uses; kept joined by commas.
  bool many = false;
};

// Every option once, with the commands that take it.
const std::vector<OptionSpec> kOptions = {
    {"db",
     "PATH",
     "the SQLite file (default: in the user's data folder) or postgresql://…",
     {"serve", "add-notice", "add-question", "answers", "set-password"}},
    {"listen",
     "HOST:PORT",
     "where to serve (default 127.0.0.1:8080; port 0: any free one)",
     {"serve"}},
    {"public-url",
     "URL",
     "where clients reach the server, such as https://news.example.org, which the feeds' links "
     "name (default: the listen address)",
     {"serve"}},
    {"encoding", "utf8|sjis", "of the feeds (default utf8)", {"serve"}},
    {"folder", "NAME", "the project folder above 02/widjet/rss.php (default mobbit)", {"serve"}},
    {"seed", nullptr, "add sample notices and questions to an empty database", {"serve"}},
    {"answers-per-minute",
     "N",
     "answers one address may post a minute (default 10; 0: any)",
     {"serve"}},
    {"access-log", nullptr, "write a line per request to standard error", {"serve"}},
    {"max-header-bytes",
     "N",
     "request line and headers of one request at most (default 16384; more: 431)",
     {"serve"}},
    {"max-body-bytes",
     "N",
     "body of one request at most, however framed (default 16384; more: 413)",
     {"serve"}},
    {"receive-timeout",
     "SECONDS",
     "to receive a whole request, and to send its answer (default 10)",
     {"serve"}},
    {"keep-alive-timeout",
     "SECONDS",
     "an open connection may wait for its next request (default 30)",
     {"serve"}},
    {"max-connections", "N", "open connections at most (default 20000)", {"serve"}},
    {"max-connections-per-address",
     "N",
     "open connections from one address at most (default 256)",
     {"serve"}},
    {"workers", "N", "threads that answer requests (default 32)", {"serve"}},
    {"trusted-proxy",
     "ADDR…",
     "reverse proxies (addresses or networks such as 10.0.0.0/8) whose header names the client",
     {"serve"},
     true},
    {"proxy-header",
     "x-forwarded-for|forwarded",
     "the header the trusted proxies append the client to (default x-forwarded-for)",
     {"serve"}},
    {"category", "C", "告知, イベント or 発売", {"add-notice"}},
    {"title", "T", "the item's title", {"add-notice", "add-question"}},
    {"link", "URL", "where the item leads (default: its page on this server)", {"add-notice"}},
    {"date", "RFC822", "the item's date (default now)", {"add-notice", "add-question"}},
    {"session-idle",
     "SECONDS",
     "how long a console session may stay unused (default 1800)",
     {"set-password"}},
};

// A command added here also needs its own parsed() test in Run, because whatever is not tested
// there falls through to ListAnswers.
const std::vector<std::pair<const char*, const char*>> kCommands = {
    {"serve", "serve the feeds and take the answers (the default command)"},
    {"add-notice", "add a notice to the news feed"},
    {"add-question", "add a question to the question feed"},
    {"answers", "list the answers received, one JSON object a line"},
    {"set-password", "turn the console at /admin/ on with a password read from standard input"},
};

std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// A connection URI without its user and password, fit for a terminal or a log.
std::string Redacted(const std::string& database) {
  const std::size_t scheme = database.find("://");
  if (scheme == std::string::npos) return database;
  const std::size_t at = database.find('@', scheme);
  if (at == std::string::npos) return database;
  return database.substr(0, scheme + 3) + "…" + database.substr(at);
}

}  // namespace

int NewsdCommand::Usage(const std::string& problem) {
  err_ << "mobbit-newsd: " << problem << kHelpHint << "\n";
  return 2;
}

// The fallback stands in only for an option that was not given. One given with an empty value
// comes back as "", which is why the numeric options test for emptiness themselves.
std::string NewsdCommand::Option(const std::string& name, const std::string& fallback) const {
  const auto found = options_.find(name);
  return found == options_.end() ? fallback : found->second;
}

// XDG_DATA_HOME set to nothing counts as unset; otherwise the file would land in a folder below
// the current directory. With only HOME=/home/mob the path is
// /home/mob/.local/share/RssMobbit/newsd.sqlite.
std::string NewsdCommand::DatabasePath() const {
  if (Has("db")) return Option("db");
  std::filesystem::path folder;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
    folder = data;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    folder = std::filesystem::path(home) / ".local" / "share";
  } else {
    throw std::runtime_error("neither XDG_DATA_HOME nor HOME is set; give --db PATH");
  }
  folder /= "RssMobbit";
  std::filesystem::create_directories(folder);
  return (folder / "newsd.sqlite").string();
}

// Parsing only stores strings in options_; formats and ranges are left to the commands.
int NewsdCommand::Run(const std::vector<std::string>& args) {
  CLI::App app("The news server the mascot reads its notices and questions from.", "mobbit-newsd");
  app.set_version_flag("--version", MOBBIT_VERSION);
  // Exactly one command, which lets the dispatch below end in ListAnswers without a test.
  app.require_subcommand(1, 1);
  std::map<std::string, CLI::App*> commands;
  for (const auto& [name, help] : kCommands) commands[name] = app.add_subcommand(name, help);
  for (const OptionSpec& spec : kOptions) {
    for (const char* command : spec.commands) {
      CLI::App* sub = commands.at(command);
      const std::string flag = std::string("--") + spec.name;
      // Copied into the callbacks, which run only in app.parse, when this variable is gone.
      const std::string name = spec.name;
      if (spec.many) {
        sub->add_option_function<std::vector<std::string>>(
               flag,
               [this, name](const std::vector<std::string>& values) {
                 for (const std::string& value : values) {
                   // "--trusted-proxy a b" and "--trusted-proxy a --trusted-proxy b" both end as
                   // "a,b", which Serve splits again. The first value finds the string empty and
                   // so gets no leading comma.
                   std::string& joined = options_[name];
                   joined += (joined.empty() ? "" : ",") + value;
                 }
               },
               spec.help)
            ->type_name(spec.value)
            ->expected(1, -1);
      } else if (spec.value) {
        sub->add_option_function<std::string>(
               flag, [this, name](const std::string& value) { options_[name] = value; }, spec.help)
            ->type_name(spec.value);
      } else {
        // The key alone marks the flag as given, which is what Has tests; the "" carries nothing.
        sub->add_flag_callback(
            flag, [this, name] { options_[name] = ""; }, spec.help);
      }
    }
  }
  // "serve" may be left out: a command line that starts with an option serves.
  std::vector<std::string> words = args;
  // --help, -h and --version stay with the program as a whole; behind an inserted "serve" they
  // would go to that command instead. "--seed" becomes "serve --seed", and an empty command line
  // becomes "serve".
  const bool leadsWithOption = !words.empty() && words[0].rfind("-", 0) == 0 &&
                               words[0] != "--help" && words[0] != "-h" && words[0] != "--version";
  if (words.empty() || leadsWithOption) words.insert(words.begin(), "serve");
  if (words[0].rfind("-", 0) != 0 && !commands.count(words[0])) {
    return Usage("unknown command \"" + words[0] + "\"");
  }
  // CLI11 takes arguments from the back of the vector, so this overload of parse expects the last
  // one first.
  std::vector<std::string> reversed(words.rbegin(), words.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    // CLI11 also throws for --help and --version, with exit code 0, and exit then prints their
    // text. Real errors get status 2 here instead of CLI11's own codes.
    if (e.get_exit_code() == 0) return app.exit(e, out_, err_);
    return Usage(e.what());
  }
  try {
    if (commands["serve"]->parsed()) return Serve();
    if (commands["add-notice"]->parsed()) return AddNotice();
    if (commands["add-question"]->parsed()) return AddQuestion();
    if (commands["set-password"]->parsed()) {
      return SetPassword::Run(*OpenNewsStore(DatabasePath()), Option("session-idle"), out_, err_);
    }
    return ListAnswers();
  } catch (const std::invalid_argument& e) {
    // This handler must stand before the one for std::exception, which would otherwise catch the
    // same error and answer 1 instead of 2.
    return Usage(e.what());
  } catch (const std::exception& e) {
    err_ << "mobbit-newsd: " << e.what() << "\n";
    return 1;
  }
}

// The checks made here come before DatabasePath and the server, so a value refused by them leaves
// no folder or database behind.
int NewsdCommand::Serve() {
  const std::string listen = Option("listen", "127.0.0.1:8080");
  // The last colon, since an IPv6 host has colons of its own: "[::1]:8080" splits into "[::1]" and
  // "8080", and the brackets are then taken off to leave "::1".
  const std::size_t colon = listen.rfind(':');
  if (colon == std::string::npos) return Usage("--listen needs HOST:PORT");
  std::string host = listen.substr(0, colon);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  const std::string portText = listen.substr(colon + 1);
  // The tests run from left to right, and the length limit keeps std::stoi in range: at most 99999
  // reaches it, and anything above 65535 is refused. Port 0 passes.
  if (host.empty() || portText.empty() || portText.size() > 5 ||
      portText.find_first_not_of("0123456789") != std::string::npos ||
      std::stoi(portText) > 65535) {
    return Usage("--listen needs HOST:PORT, not \"" + listen + "\"");
  }

  NewsServerOptions options;
  const std::string encoding = Option("encoding", "utf8");
  if (encoding == "sjis") {
    options.encoding = NewsServerOptions::Encoding::kShiftJis;
  } else if (encoding != "utf8") {
    return Usage("--encoding is utf8 or sjis");
  }
  options.folder = Option("folder", "mobbit");
  // Checked by the server, whose std::invalid_argument is a usage error.
  options.publicUrl = Option("public-url");
  if (Has("answers-per-minute")) {
    const std::string limit = Option("answers-per-minute");
    // Six digits give at most 999999, well within int. Unlike the limits below, 0 is accepted.
    if (limit.empty() || limit.size() > 6 ||
        limit.find_first_not_of("0123456789") != std::string::npos) {
      return Usage("--answers-per-minute needs a whole number, not \"" + limit + "\"");
    }
    options.answersPerMinute = std::stoi(limit);
  }
  // Each a whole number from 1 up to `most`; the option's default when not given.
  const auto number = [this](const char* name, std::size_t fallback,
                             std::size_t most) -> std::optional<std::size_t> {
    if (!Has(name)) return fallback;
    const std::string text = Option(name);
    // Digits only, and at most nine of them, so std::stoul cannot throw. With most at 256, the
    // texts "0", "257", "-1" and "8k" all give nullopt.
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string::npos || std::stoul(text) == 0 ||
        std::stoul(text) > most) {
      return std::nullopt;
    }
    return std::stoul(text);
  };
  const HttpServerLimits defaults;
  // Name, default, upper bound and the place for the result. The pointers lead into options, and
  // the body limit sits in options itself while the others are in options.limits.
  const std::vector<std::tuple<const char*, std::size_t, std::size_t, std::size_t*>> limits = {
      {"max-header-bytes", defaults.headerBytes, 1u << 30, &options.limits.headerBytes},
      {"max-body-bytes", options.maxBodyBytes, 1u << 30, &options.maxBodyBytes},
      {"max-connections", defaults.maxConnections, 1'000'000, &options.limits.maxConnections},
      {"max-connections-per-address", defaults.maxConnectionsPerAddress, 1'000'000,
       &options.limits.maxConnectionsPerAddress},
      {"workers", defaults.workers, 256, &options.limits.workers},
  };
  for (const auto& [name, fallback, most, target] : limits) {
    const auto value = number(name, fallback, most);
    if (!value) {
      // Only an option that was given gets here, as the fallback is not range checked, so
      // Option(name) is the text that was typed.
      return Usage("--" + std::string(name) + " needs a whole number from 1 to " +
                   std::to_string(most) + ", not \"" + Option(name) + "\"");
    }
    *target = *value;
  }
  for (const auto& [name, target] :
       {std::pair{"receive-timeout", &options.limits.receiveTime},
        std::pair{"keep-alive-timeout", &options.limits.keepAliveIdle}}) {
    // The fallback 1 is never stored: the target is set only when the option was given, and
    // otherwise keeps the value options began with.
    const auto seconds = number(name, 1, 86'400);
    if (!seconds) {
      return Usage("--" + std::string(name) + " needs whole seconds from 1 to 86400, not \"" +
                   Option(name) + "\"");
    }
    if (Has(name)) *target = std::chrono::seconds(*seconds);
  }
  const std::string proxyHeader = Option("proxy-header", "x-forwarded-for");
  if (proxyHeader != "x-forwarded-for" && proxyHeader != "forwarded") {
    return Usage("--proxy-header is x-forwarded-for or forwarded");
  }
  if (Has("trusted-proxy")) {
    std::vector<std::string> proxies;
    std::stringstream list(Option("trusted-proxy"));
    // Undoes the joining in Run. A value typed with commas of its own is split too, and empty
    // pieces, as in "a,,b", are dropped.
    for (std::string proxy; std::getline(list, proxy, ',');) {
      if (!proxy.empty()) proxies.push_back(proxy);
    }
    // Throws std::invalid_argument, a usage error, for an entry that is not an address.
    options.clients =
        ClientAddress(proxies, proxyHeader == "forwarded" ? ClientAddress::Header::kForwarded
                                                          : ClientAddress::Header::kXForwardedFor);
  }
  if (Has("access-log")) {
    // One fprintf holds the stream's lock for the whole line, so lines from different threads do
    // not mix.
    options.accessLog = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
  }

  const IconvCodepage codepage;
  const std::string database = DatabasePath();
  NewsServer server(codepage, database, options);
  NewsStore& store = server.Store();
  // The news feed alone decides whether --seed applies. If it has items, the second test still
  // runs, and it acts only when blog and timeline are both empty.
  if (Has("seed") && store.Items(Feed::kNews).empty()) {
    server.Seed(Now());
  } else if (store.Items(Feed::kBlog).empty() && store.Items(Feed::kTimeline).empty()) {
    // Nothing can add blog posts or timeline entries, so a new database gets the samples.
    SampleContent::SeedBlogAndTimeline(store, Now());
  }

  // The server's threads inherit this mask, so the signals reach only the sigwait below.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  server.Start(host, std::stoi(portText));
  // Printed after Start, since with port 0 the real port is known only once the socket is bound.
  // std::endl flushes, so a reader on a pipe gets the lines before the wait below.
  out_ << "mobbit-newsd: serving " << Redacted(database) << "\n"
       << "news      " << server.NewsFeedUrl() << "\n"
       << "questions " << server.QuestionFeedUrl() << "\n"
       << "answers   POST " << server.ScriptUrl() << "\n"
       << "blog      " << server.BlogFeedUrl() << "\n"
       << "timeline  " << server.TimelineFeedUrl() << std::endl;

  int received = 0;
  // Blocks until one of the two signals arrives. Both lead to the same orderly stop, so received
  // is not looked at.
  sigwait(&stopSignals, &received);
  server.Stop();
  return 0;
}

std::int64_t NewsdCommand::PublishedDate() const {
  if (!Has("date")) return Now();
  const auto parsed = RssDate::Parse(Option("date"));
  if (!parsed) {
    throw std::invalid_argument(
        "--date needs an RFC 822 date with its weekday, such as \"Sun, 07 Oct 2012 10:00:00 "
        "+0900\"");
  }
  return *parsed;
}

// The store is opened last, after the category, link, item and date have been looked at, so a
// refused notice does not touch the database.
int NewsdCommand::AddNotice() {
  if (!Has("category") || !Has("title")) return Usage("add-notice needs --category and --title");
  static const std::set<std::string> kPrinted = {"告知", "イベント", "発売"};
  const std::string category = Option("category");
  if (!kPrinted.count(category)) {
    // Kept: a notice of another category is how one checks that the mascot passes it over.
    err_ << "mobbit-newsd: warning: the mascot presents only the categories 告知, イベント and "
            "発売, not \""
         << category << "\"\n";
  }
  const std::string link = Option("link");
  // An empty link skips the check and is stored as it is.
  if (const WebLink::Fault fault = link.empty() ? WebLink::Fault::kNone : WebLink::Check(link);
      fault != WebLink::Fault::kNone) {
    return Usage("--link \"" + link +
                 "\" is not a link the mascot opens: " + std::string(WebLink::Reason(fault)));
  }
  // Its result is not used, so it can refuse an item only by throwing; the exception's type then
  // decides between status 2 and 1 in Run.
  StoreRows::CheckItem(category, Option("title"), link);
  const std::int64_t published = PublishedDate();
  const auto store = OpenNewsStore(DatabasePath());
  out_ << store->AddItem(Feed::kNews, category, Option("title"), link, published) << "\n";
  return 0;
}

// The category is fixed and the link empty, so a title is the one option required. The category
// literal must stay the same in both calls, or the item checked is not the item stored.
int NewsdCommand::AddQuestion() {
  if (!Has("title")) return Usage("add-question needs --title");
  StoreRows::CheckItem("質問", Option("title"), "");
  const std::int64_t published = PublishedDate();
  const auto store = OpenNewsStore(DatabasePath());
  out_ << store->AddItem(Feed::kQuestion, "質問", Option("title"), "", published) << "\n";
  return 0;
}

// A value with "://" is a connection URI and not a file, so the test for existence passes it by. A
// missing file ends in status 1, not as a usage error.
int NewsdCommand::ListAnswers() {
  const std::string path = DatabasePath();
  // Listing must not leave an empty database behind a mistyped path.
  if (path.find("://") == std::string::npos && !std::filesystem::exists(path))
    throw std::runtime_error("no database at " + path);
  const auto store = OpenNewsStore(path);
  for (const StoredAnswer& answer : store->Answers()) out_ << JsonText::Answer(answer) << "\n";
  return 0;
}
