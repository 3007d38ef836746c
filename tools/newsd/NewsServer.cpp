/*
 * Serves feeds, item pages and an index over HTTP from a news store, and adds posted answers to
 * that store. Start binds the port and runs the accept loop on its own thread; the library then
 * calls HandleGet or HandlePost on its worker threads, and Stop ends the loop and joins it. A feed
 * goes from stored items through RssEntry records to RssWriter, and is converted to Shift-JIS last
 * if the options ask for it. Handlers can run at the same time and share the store, the options
 * and the bound host and port, which are set before the loop begins.
 */
#include "newsd/NewsServer.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "newsd/FormBody.h"
#include "newsd/RssDate.h"
#include "newsd/RssWriter.h"
#include "newsd/SampleContent.h"
#include "newsd/ShiftJisXml.h"
#include "newsd/StrictCp932.h"

namespace {

// These paths are relative to the project folder and have no leading slash, because FolderPath
// ends in one.
constexpr const char* kScript = "02/widjet/rss.php";
constexpr const char* kBlogFeed = "blog.rss";
constexpr const char* kTimelineFeed = "timeline.rss";
constexpr const char* kItemPages = "item/";

// Strips slashes at both ends, so "/a/b/" becomes "a/b" and "/" becomes empty, which means the
// root. Other characters than the plain ones below, doubled slashes and dot segments throw
// invalid_argument.
std::string NormalizedFolder(std::string folder) {
  while (!folder.empty() && folder.front() == '/') folder.erase(folder.begin());
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  for (std::size_t i = 0; i < folder.size(); ++i) {
    const char c = folder[i];
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.' || c == '/';
    // Looking one character back cannot run off the front: leading slashes are gone, so a slash is
    // never at index 0.
    if (!plain || (c == '/' && folder[i - 1] == '/')) {
      throw std::invalid_argument("cannot serve the project folder \"" + folder + "\"");
    }
  }
  // Dots pass the character test, so whole segments are checked here: "v1.2" is accepted, ".." is
  // not. For "a/b" the segments start at 0 and 2, and the next start, 4, ends the loop. An empty
  // folder skips it.
  for (std::size_t start = 0; start <= folder.size() && !folder.empty();) {
    std::size_t end = folder.find('/', start);
    if (end == std::string::npos) end = folder.size();
    const std::string segment = folder.substr(start, end - start);
    if (segment == "." || segment == "..") {
      throw std::invalid_argument("cannot serve the project folder \"" + folder + "\"");
    }
    start = end + 1;
  }
  return folder;
}

// Host header values go into every link of a feed; only plain host names and addresses are
// taken from the client.
bool IsPlainHost(const std::string& host) {
  // A missing header arrives as an empty string and is turned down too. Colons and brackets are
  // accepted below for ports and IPv6 literals.
  if (host.empty() || host.size() > 255) return false;
  for (char c : host) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == ':' || c == '[' || c == ']';
    if (!plain) return false;
  }
  return true;
}

// A wildcard address can be listened on but is no use in a link, so loopback stands in for it. A
// bare IPv6 address gets brackets, since its colons would otherwise be read as the start of a
// port.
std::string HostForUrl(const std::string& host) {
  if (host == "0.0.0.0" || host.empty()) return "127.0.0.1";
  if (host == "::") return "[::1]";
  if (host.find(':') != std::string::npos) return "[" + host + "]";
  return host;
}

std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

const char* ChannelTitle(Feed feed) {
  switch (feed) {
    case Feed::kNews:
      return "RssMobbit のお知らせ";
    case Feed::kQuestion:
      return "RssMobbit の質問";
    case Feed::kBlog:
      return "RssMobbit 開発日記";
    case Feed::kTimeline:
      return "desk_mobbit のタイムライン";
  }
  // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
  // when a new feed lacks a title.
  throw std::logic_error("unknown feed");
}

}  // namespace

NewsServer::NewsServer(const Codepage& codepage, const std::string& databasePath,
                       NewsServerOptions options)
    : NewsServer(codepage, OpenNewsStore(databasePath), std::move(options)) {}

NewsServer::NewsServer(const Codepage& codepage, std::unique_ptr<NewsStore> store,
                       NewsServerOptions options)
    : codepage_(codepage), options_(std::move(options)), store_(std::move(store)) {
  // An unusable folder makes the constructor throw, before any socket is opened. FolderPath relies
  // on the slashes having been stripped here.
  options_.folder = NormalizedFolder(options_.folder);
}

// The thread must be joined before the members go: it uses them, and destroying a joinable
// std::thread ends the program.
NewsServer::~NewsServer() { Stop(); }

void NewsServer::Seed(std::int64_t now) { SampleContent::SeedAll(*store_, now); }

void NewsServer::Start(const std::string& host, int port) {
  // A non-null server_ marks the running state, for this check as well as for Stop.
  if (server_) throw std::logic_error("the news server is already running");
  auto server = std::make_unique<httplib::Server>();
  server->set_payload_max_length(options_.maxBodyBytes);
  server->set_read_timeout(5, 0);
  server->set_write_timeout(5, 0);
  // Four workers, so up to four handlers may run at once.
  server->new_task_queue = [] { return new httplib::ThreadPool(4); };
  // The library's default also sets SO_REUSEPORT, which lets a second server bind the same port
  // and silently take half of the requests; a busy port must be an error instead.
  server->set_socket_options([](socket_t socket) {
    const int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  server->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
    HandleGet(request, response);
  });
  server->Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
    HandlePost(request, response);
  });
  // Catches whatever a handler throws. The details go to the log, and the client gets only a plain
  // 500.
  server->set_exception_handler(
      [this](const httplib::Request& request, httplib::Response& response, std::exception_ptr e) {
        std::string what = "unknown error";
        try {
          std::rethrow_exception(e);
        } catch (const std::exception& error) {
          what = error.what();
        } catch (...) {
        }
        Log(request.method + " " + request.path + " failed: " + what);
        response.status = 500;
        response.set_content("internal error\n", "text/plain");
      });

  int bound = port;
  if (port == 0) {
    // Port 0 asks the system for a free port, and the number it chose is kept for the links.
    bound = server->bind_to_any_port(host);
  } else if (!server->bind_to_port(host, port)) {
    bound = -1;
  }
  if (bound <= 0) {
    throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
  }
  // Members are set only after a successful bind, so a failed Start leaves the object stopped and
  // it can be tried again. They must also be set before the thread starts, because the handlers
  // read host_ and port_ through BaseUrl.
  host_ = host;
  port_ = bound;
  server_ = std::move(server);
  loopEnded_ = false;
  thread_ = std::thread([this] {
    if (!server_->listen_after_bind()) Log("the news server stopped listening");
    // Lets the wait below finish even when the loop fails at once and is never seen running.
    loopEnded_ = true;
  });
  // The socket already accepts connections; waiting for the loop makes a Stop right after Start
  // reach it, since stopping a loop that has not begun yet does nothing.
  while (!server_->is_running() && !loopEnded_) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// The order matters: stop ends the loop, join waits until the thread no longer uses server_, and
// only then is it destroyed. Calling Stop again, or without a Start, does nothing.
void NewsServer::Stop() {
  if (!server_) return;
  server_->stop();
  thread_.join();
  server_.reset();
}

std::string NewsServer::FolderPath() const {
  // Begins and ends with a slash in both cases: "a/b" gives "/a/b/", an empty folder gives "/".
  // The prefix test in HandleGet and the URL building depend on that.
  return options_.folder.empty() ? "/" : "/" + options_.folder + "/";
}

std::string NewsServer::BaseUrl() const {
  // Uses the port really bound, so the URLs built on this are right only after Start, above all
  // when it was given port 0.
  return "http://" + HostForUrl(host_) + ":" + std::to_string(port_) + FolderPath();
}
std::string NewsServer::ScriptUrl() const { return BaseUrl() + kScript; }
std::string NewsServer::NewsFeedUrl() const { return ScriptUrl() + "?mode=rss"; }
std::string NewsServer::QuestionFeedUrl() const { return ScriptUrl() + "?mode=question"; }
std::string NewsServer::BlogFeedUrl() const { return BaseUrl() + kBlogFeed; }
std::string NewsServer::TimelineFeedUrl() const { return BaseUrl() + kTimelineFeed; }

// Links repeat the host, and port if present, by which the client reached the server, so they also
// work under another name. A missing or odd header falls back to the listening address.
std::string NewsServer::FolderUrlFor(const httplib::Request& request) const {
  const std::string host = request.get_header_value("Host");
  if (!IsPlainHost(host)) return BaseUrl();
  return "http://" + host + FolderPath();
}

void NewsServer::Log(const std::string& message) const {
  // The callback can be called from several worker threads at once, so it must cope with that.
  if (options_.log) {
    options_.log(message);
  } else {
    std::fprintf(stderr, "mobbit-newsd: %s\n", message.c_str());
  }
}

void NewsServer::Refuse(httplib::Response& response, int status, const std::string& reason) {
  response.status = status;
  response.set_content(reason + "\n", "text/plain; charset=UTF-8");
}

void NewsServer::HandleGet(const httplib::Request& request, httplib::Response& response) {
  const std::string folder = FolderPath();
  // Because the folder ends in a slash, "/ab" does not pass for folder "a". The folder without its
  // final slash is not found either.
  if (request.path.compare(0, folder.size(), folder) != 0) {
    return Refuse(response, 404, "not found");
  }
  const std::string rest = request.path.substr(folder.size());
  if (rest.empty()) return ServeIndex(request, response);
  if (rest == kScript) {
    // A missing parameter reads as an empty string and so ends in the 400 below.
    const std::string mode = request.get_param_value("mode");
    if (mode == "rss") return ServeFeed(Feed::kNews, request, response);
    if (mode == "question") return ServeFeed(Feed::kQuestion, request, response);
    return Refuse(response, 400, "mode must be rss or question");
  }
  if (rest == kBlogFeed) return ServeFeed(Feed::kBlog, request, response);
  if (rest == kTimelineFeed) return ServeFeed(Feed::kTimeline, request, response);
  const std::string itemPages = kItemPages;
  if (rest.compare(0, itemPages.size(), itemPages) == 0) {
    const std::string digits = rest.substr(itemPages.size());
    // Eighteen digits always fit in 64 bits, whose limit has nineteen, so stoll cannot overflow;
    // the digit test keeps it from throwing on other text.
    if (!digits.empty() && digits.size() <= 18 &&
        digits.find_first_not_of("0123456789") == std::string::npos) {
      return ServeItemPage(std::stoll(digits), response);
    }
  }
  Refuse(response, 404, "not found");
}

void NewsServer::ServeFeed(Feed feed, const httplib::Request& request,
                           httplib::Response& response) {
  const std::string folderUrl = FolderUrlFor(request);
  std::vector<RssEntry> entries;
  for (const StoredItem& item : store_->Items(feed)) {
    RssEntry entry;
    entry.title = feed == Feed::kTimeline ? kTimelinePrefix + item.title : item.title;
    // An item without a link of its own points to its page on this server: id 7 becomes the folder
    // URL followed by item/7, which HandleGet passes to ServeItemPage.
    entry.link = item.link.empty() ? folderUrl + kItemPages + std::to_string(item.id) : item.link;
    entry.pubDate = RssDate::Format(item.published);
    // The blog and the timeline come from services that know nothing of the mascot's categories.
    if (feed == Feed::kNews || feed == Feed::kQuestion) entry.category = item.category;
    entries.push_back(std::move(entry));
  }
  const RssChannel channel{ChannelTitle(feed), folderUrl, ChannelTitle(feed)};
  // The XML is written as UTF-8 text in both branches, and only the encoding it declares differs.
  // The conversion must follow, so that the bytes match the declaration and the content type.
  if (options_.encoding == NewsServerOptions::Encoding::kShiftJis) {
    response.set_content(
        ShiftJisXml(codepage_).FromUtf8(RssWriter::Write(channel, entries, "Shift_JIS")),
        "application/rss+xml; charset=Shift_JIS");
  } else {
    response.set_content(RssWriter::Write(channel, entries, "UTF-8"),
                         "application/rss+xml; charset=UTF-8");
  }
}

void NewsServer::ServeItemPage(std::int64_t id, httplib::Response& response) {
  const auto item = store_->Item(id);
  if (!item) return Refuse(response, 404, "no such item");
  // Stored text is escaped before it goes into the markup, or a title with an angle bracket would
  // break the page. It is then used for both title and heading.
  const std::string title = RssWriter::Escape(item->title);
  std::string page = "<!DOCTYPE html>\n<html lang=\"ja\"><head><meta charset=\"UTF-8\"><title>" +
                     title + "</title></head>\n<body><h1>" + title + "</h1>\n<p>" +
                     RssWriter::Escape(RssDate::Format(item->published));
  if (!item->category.empty()) page += " · " + RssWriter::Escape(item->category);
  page += "</p></body></html>\n";
  response.set_content(page, "text/html; charset=UTF-8");
}

void NewsServer::ServeIndex(const httplib::Request& request, httplib::Response& response) {
  // The URL can contain the client's Host header and ends up in an attribute, so it is escaped
  // like other text.
  const std::string url = RssWriter::Escape(FolderUrlFor(request));
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"ja\"><head><meta charset=\"UTF-8\">"
      "<title>RssMobbit news server</title></head>\n<body><ul>\n";
  const std::pair<const char*, std::string> links[] = {
      {"news", std::string(kScript) + "?mode=rss"},
      {"questions", std::string(kScript) + "?mode=question"},
      {"blog", kBlogFeed},
      {"timeline", kTimelineFeed},
  };
  for (const auto& [name, path] : links) {
    page += "<li><a href=\"" + url + RssWriter::Escape(path) + "\">" + name + "</a></li>\n";
  }
  page += "</ul></body></html>\n";
  response.set_content(page, "text/html; charset=UTF-8");
}

// Checks the path, the form, the required fields and the encoding in that order, and stores only
// when all of them pass. Refusals after the path check are logged with the sender's address.
void NewsServer::HandlePost(const httplib::Request& request, httplib::Response& response) {
  if (request.path != FolderPath() + kScript) return Refuse(response, 404, "not found");
  const auto fields = FormBody::Parse(request.body);
  if (!fields) {
    Log("refused an answer from " + request.remote_addr + ": malformed form body");
    return Refuse(response, 400, "malformed form body");
  }
  // Returns a pointer so that a missing field, null, differs from an empty one. An empty question
  // or answer is therefore accepted. The pointers lead into fields, which must outlive them.
  const auto field = [&](const char* name) -> const std::string* {
    const auto found = fields->find(name);
    return found == fields->end() ? nullptr : &found->second;
  };
  const std::string* mode = field("mode");
  const std::string* question = field("question");
  const std::string* answer = field("answer");
  if (!mode || *mode != "write" || !question || !answer) {
    Log("refused an answer from " + request.remote_addr + ": missing mode, question or answer");
    return Refuse(response, 400, "mode=write, question and answer are required");
  }
  // The mascot sends its Shift-JIS text as it is; text that is not code page 932 did not come
  // from it and would be stored altered, so it is refused.
  const StrictCp932 cp932(codepage_);
  // Each result is empty when its text does not convert, and the answer is stored only if both are
  // there.
  auto questionText = cp932.ToUtf8(*question);
  auto answerText = cp932.ToUtf8(*answer);
  if (!questionText || !answerText) {
    Log("refused an answer from " + request.remote_addr + ": not code page 932 text");
    return Refuse(response, 400, "question and answer must be code page 932 text");
  }
  // The time is that of arrival on the server's clock, not one sent by the client. If storing
  // throws, the exception handler answers with 500 and the OK below is not sent.
  store_->AddAnswer({std::move(*questionText), std::move(*answerText), Now(), request.remote_addr});
  response.set_content("OK\n", "text/plain; charset=UTF-8");
}
