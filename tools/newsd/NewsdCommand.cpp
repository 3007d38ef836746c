/*
 * Turns the command line into one of four actions and an exit status: 0 for success, 1 for a
 * runtime failure, 2 for a usage mistake. Run picks the command, ParseOptions fills options_ with
 * what that command allows, and the action reads the values back through Option, so parsing has to
 * come first. Serve blocks until SIGINT or SIGTERM; the other actions open the database, do one
 * thing and return. Results go to out_, complaints to err_.
 */
#include "NewsdCommand.h"

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <set>
#include <stdexcept>

#include "newsd/JsonText.h"
#include "newsd/NewsServer.h"
#include "newsd/NewsStore.h"
#include "newsd/RssDate.h"
#include "newsd/SampleContent.h"
#include "platform/posix/IconvCodepage.h"

namespace {

constexpr const char* kUsage =
    "usage:\n"
    "  mobbit-newsd [serve] [--listen HOST:PORT] [--db PATH] [--encoding utf8|sjis]\n"
    "               [--folder NAME] [--seed]\n"
    "  mobbit-newsd add-notice [--db PATH] --category C --title T [--link L] [--date RFC822]\n"
    "  mobbit-newsd add-question [--db PATH] --title T [--date RFC822]\n"
    "  mobbit-newsd answers [--db PATH]\n";

// The options each command accepts. ParseOptions looks its command up with at(), so Run rejects
// unknown names beforehand. A new command needs a row here and a branch in Run, where an unmatched
// name falls through to ListAnswers.
const std::map<std::string, std::set<std::string>> kOptions = {
    {"serve", {"listen", "db", "encoding", "folder", "seed"}},
    {"add-notice", {"db", "category", "title", "link", "date"}},
    {"add-question", {"db", "title", "date"}},
    {"answers", {"db"}},
};
const std::set<std::string> kFlags = {"seed"};

std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// The returned 2 lets callers report and leave in one statement; ParseOptions drops it and returns
// false, which Run turns into the same 2.
int NewsdCommand::Usage(const std::string& problem) {
  err_ << "mobbit-newsd: " << problem << "\n" << kUsage;
  return 2;
}

bool NewsdCommand::ParseOptions(const std::string& command, const std::vector<std::string>& args,
                                std::size_t first) {
  const auto& known = kOptions.at(command);
  for (std::size_t i = first; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.rfind("--", 0) != 0) {
      Usage("unexpected argument \"" + arg + "\"");
      return false;
    }
    std::string name = arg.substr(2);
    std::string value;
    // Only the first = splits, so a value may hold more: --link=a?b=c gives the name "link" and
    // the value "a?b=c".
    const std::size_t equals = name.find('=');
    const bool inlineValue = equals != std::string::npos;
    if (inlineValue) {
      value = name.substr(equals + 1);
      name.erase(equals);
    }
    if (!known.count(name)) {
      Usage("unknown option --" + name + " for " + command);
      return false;
    }
    if (kFlags.count(name)) {
      if (inlineValue) {
        Usage("--" + name + " takes no value");
        return false;
      }
    } else if (!inlineValue) {
      if (i + 1 >= args.size()) {
        Usage("--" + name + " needs a value");
        return false;
      }
      // Taken as it stands, even with leading dashes: "--title --seed" sets the title to "--seed"
      // and no flag.
      value = args[++i];
    }
    // A repeated option overwrites the earlier one, so the last wins. A flag is stored with an
    // empty value.
    options_[name] = value;
  }
  return true;
}

// An option given as --folder= counts as present and yields the empty string, not the fallback.
std::string NewsdCommand::Option(const std::string& name, const std::string& fallback) const {
  const auto found = options_.find(name);
  return found == options_.end() ? fallback : found->second;
}

// A path from --db is used as given, with no folder created for it. Otherwise the folder is made
// first, because SQLite creates a missing file but not its directory. A variable set to the empty
// string counts as unset; with only HOME=/srv/n the result is
// /srv/n/.local/share/RssMobbit/newsd.sqlite.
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

int NewsdCommand::Run(const std::vector<std::string>& args) {
  std::string command = "serve";
  std::size_t first = 0;
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
    out_ << kUsage;
    return 0;
  }
  // Leading dashes mean that the command was left out: "--seed" alone is read as "serve --seed",
  // with parsing from index 0 instead of 1.
  if (!args.empty() && args[0].rfind("--", 0) != 0) {
    command = args[0];
    first = 1;
  }
  if (!kOptions.count(command)) return Usage("unknown command \"" + command + "\"");
  if (!ParseOptions(command, args, first)) return 2;
  try {
    if (command == "serve") return Serve();
    if (command == "add-notice") return AddNotice();
    if (command == "add-question") return AddQuestion();
    return ListAnswers();
  } catch (const std::invalid_argument& e) {
    // Bad values found late, such as a malformed date, also end with status 2. This handler has to
    // stay ahead of the std::exception one, which would catch them too.
    return Usage(e.what());
  } catch (const std::exception& e) {
    err_ << "mobbit-newsd: " << e.what() << "\n";
    return 1;
  }
}

int NewsdCommand::Serve() {
  const std::string listen = Option("listen", "127.0.0.1:8080");
  // Splitting at the last colon keeps those inside an IPv6 address: [::1]:8080 gives port 8080
  // and, once the brackets are off, host ::1.
  const std::size_t colon = listen.rfind(':');
  if (colon == std::string::npos) return Usage("--listen needs HOST:PORT");
  std::string host = listen.substr(0, colon);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  const std::string portText = listen.substr(colon + 1);
  // The order matters: the length and digit tests run before std::stoi, which therefore sees 99999
  // at most and cannot throw. Port 0 passes.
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

  const IconvCodepage codepage;
  const std::string database = DatabasePath();
  NewsServer server(codepage, database, options);
  NewsStore& store = server.Store();
  // Seeding depends on an empty news feed, so restarting with --seed leaves existing news alone
  // and goes on to the second test.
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
  // sigwait needs the signals blocked: otherwise SIGINT's default action would end the process
  // before Stop runs. One that arrives before the wait stays pending and is picked up there.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  server.Start(host, std::stoi(portText));
  out_ << "mobbit-newsd: serving " << database << "\n"
       << "news      " << server.NewsFeedUrl() << "\n"
       << "questions " << server.QuestionFeedUrl() << "\n"
       << "answers   POST " << server.ScriptUrl() << "\n"
       << "blog      " << server.BlogFeedUrl() << "\n"
       << "timeline  " << server.TimelineFeedUrl() << std::endl;

  int received = 0;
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
  // Worked out before the store is opened, so a bad date ends the command without creating a
  // database.
  const std::int64_t published = PublishedDate();
  const auto store = OpenNewsStore(DatabasePath());
  out_ << store->AddItem(Feed::kNews, category, Option("title"), Option("link"), published) << "\n";
  return 0;
}

int NewsdCommand::AddQuestion() {
  if (!Has("title")) return Usage("add-question needs --title");
  const std::int64_t published = PublishedDate();
  const auto store = OpenNewsStore(DatabasePath());
  out_ << store->AddItem(Feed::kQuestion, "質問", Option("title"), "", published) << "\n";
  return 0;
}

int NewsdCommand::ListAnswers() {
  const std::string path = DatabasePath();
  // Listing must not leave an empty database behind a mistyped path.
  if (!std::filesystem::exists(path)) throw std::runtime_error("no database at " + path);
  const auto store = OpenNewsStore(path);
  for (const StoredAnswer& answer : store->Answers()) out_ << JsonText::Answer(answer) << "\n";
  return 0;
}
