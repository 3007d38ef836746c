/*
 * Serves feeds, item pages, an admin area and a health check over HTTP, and stores the answers
 * clients post. A request is first offered to AnswerFromCache on the network thread; what that
 * declines goes to Handle on a worker, which routes it and turns exceptions into error responses.
 * Both feed paths find the feed with FeedAt and write it with WriteFeed, so a cached answer and a
 * fresh one carry the same headers. The store, the feed cache and the limiter are shared by all
 * requests, so the HTTP server must stop before they are destroyed.
 */
#include "newsd/server/NewsServer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string_view>

#include "newsd/content/SampleContent.h"
#include "newsd/content/StrictCp932.h"
#include "newsd/http/AddressKey.h"
#include "newsd/http/FormBody.h"
#include "newsd/http/HttpCaching.h"
#include "newsd/http/HttpServer.h"
#include "newsd/http/PublicUrl.h"

namespace {

constexpr const char* kScript = NewsPages::kScript;
constexpr const char* kBlogFeed = NewsPages::kBlogFeed;
constexpr const char* kTimelineFeed = NewsPages::kTimelineFeed;
constexpr const char* kItemPages = NewsPages::kItemPages;

// Strips the outer slashes, so "/news/jp/" becomes "news/jp", and throws for a folder that could
// not stand in a URL path unescaped. An empty result is valid and means the root.
std::string NormalizedFolder(std::string folder) {
  while (!folder.empty() && folder.front() == '/') folder.erase(folder.begin());
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  for (std::size_t i = 0; i < folder.size(); ++i) {
    const char c = folder[i];
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.' || c == '/';
    // Reading folder[i - 1] stays in range: leading slashes are gone, so a '/' here has i of at
    // least 1.
    if (!plain || (c == '/' && folder[i - 1] == '/')) {
      throw std::invalid_argument("cannot serve the project folder \"" + folder + "\"");
    }
  }
  // Whole segments are compared, so "a..b" is accepted while "a/../b" is refused.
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

// A wildcard address is one to listen on, not one to connect to, so links use the loopback address
// instead. A bare IPv6 address gets brackets to keep its colons apart from the port's.
std::string HostForUrl(const std::string& host) {
  if (host == "0.0.0.0" || host.empty()) return "127.0.0.1";
  if (host == "::") return "[::1]";
  if (host.find(':') != std::string::npos) return "[" + host + "]";
  return host;
}

bool IsAdminPath(const std::string& path) {
  // The slash in the prefix keeps "/administrator" out of the admin area.
  return path == "/admin" || path.compare(0, 7, "/admin/") == 0;
}

std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The limiter measures time passed, so it gets a clock that does not jump when the system time is
// set; Now, in wall-clock seconds, dates the stored answers.
std::int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::size_t Characters(const std::string& utf8) {
  std::size_t count = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a three-byte kana counts
  // as one character.
  for (unsigned char c : utf8) count += (c & 0xC0) != 0x80;
  return count;
}

// The client's words in a log line, without control characters that a terminal would act on.
std::string Printable(std::string text) {
  for (char& c : text) {
    // The double quote goes too, because LogAccess puts the request line between quotes. Bytes
    // from 0x80 up stay as they are.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '"') c = '?';
  }
  return text;
}

}  // namespace

NewsServer::NewsServer(const Codepage& codepage, const std::string& databasePath,
                       NewsServerOptions options)
    : NewsServer(codepage, OpenNewsStore(databasePath), std::move(options)) {
  admin_.NameStore(databasePath);
}

NewsServer::NewsServer(const Codepage& codepage, std::unique_ptr<NewsStore> store,
                       NewsServerOptions options)
    : codepage_(codepage),
      options_(std::move(options)),
      store_(std::move(store)),
      limiter_(options_.answersPerMinute),
      admin_(*store_, [this] {
        AdminOptions admin;
        // The admin pages thus name a client by the same rule as the log and the limiter. The
        // lambda holds this server's address, and ClientOf reads options_ when it is called.
        admin.client = [this](const HttpServerRequest& r) { return ClientOf(r); };
        return admin;
      }()) {
  // Both checks throw std::invalid_argument, so a bad setting stops construction before a server
  // can start.
  if (!options_.publicUrl.empty()) options_.publicUrl = PublicUrl::Normalized(options_.publicUrl);
  options_.folder = NormalizedFolder(options_.folder);
}

HttpServerLimits NewsServer::Limits() const {
  HttpServerLimits limits = options_.limits;
  // maxBodyBytes takes the place of whatever bodyBytes the limits held.
  limits.bodyBytes = options_.maxBodyBytes;
  return limits;
}

// Runs on a worker and is where exceptions end, since HttpServer requires a handler that does not
// throw. The access line is written last, so it shows the status finally chosen.
void NewsServer::Handle(const HttpServerRequest& request, HttpServerResponse& response) {
  try {
    Route(request, response);
  } catch (const StoreUnavailable& error) {
    Log(request.method + " " + request.path + ": database unavailable: " + error.what());
    // Clears headers and body the failed route may already have set, so that nothing of a
    // half-built page mixes with the error. Retry-After must therefore be set after this.
    response = {};
    response.set_header("Retry-After", "5");
    Refuse(response, 503, "the database is unavailable; try again later");
  } catch (const std::exception& error) {
    Log(request.method + " " + request.path + " failed: " + error.what());
    response = {};
    Refuse(response, 500, "internal error");
  } catch (...) {
    Log(request.method + " " + request.path + " failed");
    response = {};
    Refuse(response, 500, "internal error");
  }
  LogAccess(request, response);
}

// Serves a feed on the network thread when its rendering is already cached for the store's known
// version. Every other case returns false with the response untouched, and the request goes on to
// Handle, which then writes its access line; a request is logged here only when answered here.
bool NewsServer::AnswerFromCache(const HttpServerRequest& request, HttpServerResponse& response) {
  try {
    const bool get = request.method == "GET" || request.method == "HEAD";
    if (!get || IsAdminPath(request.path)) return false;
    const auto feed = FeedAt(request);
    if (!feed) return false;
    const auto changes = store_->KnownChanges();
    if (!changes) return false;
    const auto rendered = cache_.Find(*feed, FolderUrl(), changes->version);
    if (!rendered) return false;
    // Built aside and moved over at the end, so an exception halfway leaves the caller's response
    // as it was.
    HttpServerResponse answer;
    WriteFeed(*rendered, request, answer);
    response = std::move(answer);
  } catch (const std::exception&) {
    // Out of memory at most; Handle meets the same request and reports what it meets.
    return false;
  }
  LogAccess(request, response);
  return true;
}

void NewsServer::LogAccess(const HttpServerRequest& request,
                           const HttpServerResponse& response) const {
  if (options_.accessLog) {
    options_.accessLog(ClientOf(request) + " \"" + Printable(request.method) + " " +
                       Printable(request.target) + "\" " + std::to_string(response.status) + " " +
                       std::to_string(response.body.size()));
  }
}

void NewsServer::Route(const HttpServerRequest& request, HttpServerResponse& response) {
  const bool get = request.method == "GET" || request.method == "HEAD";
  const bool post = request.method == "POST";
  const std::string& path = request.path;
  // The admin area and /healthz are matched before the folder, so they keep their paths whatever
  // folder is configured. HEAD follows GET throughout, and methods other than GET, HEAD and POST
  // end in the 404 below.
  if ((get || post) && IsAdminPath(path)) {
    return admin_.Handle(request, response);
  }
  if (get && path == "/healthz") return ServeHealth(response);
  if (get) return HandleGet(request, response);
  if (post) return HandlePost(request, response);
  Refuse(response, 404, "not found");
}

// Stopping comes before any member is destroyed, because requests in flight still use the store,
// the cache and the limiter.
NewsServer::~NewsServer() { Stop(); }

void NewsServer::Seed(std::int64_t now) { SampleContent::SeedAll(*store_, now); }

void NewsServer::Start(const std::string& host, int port) {
  // Only a running server is refused; Stop resets server_, so Start may be called again after it.
  if (server_) throw std::logic_error("the news server is already running");
  server_ = std::make_unique<HttpServer>(
      host, port, Limits(),
      [this](const HttpServerRequest& request, HttpServerResponse& response) {
        Handle(request, response);
      },
      [this](const std::string& message) { Log(message); },
      [this](const HttpServerRequest& request, HttpServerResponse& response) {
        return AnswerFromCache(request, response);
      });
  host_ = host;
  // Asks the server for its port, because a requested port of 0 is replaced by a free one and the
  // links need the real number.
  port_ = server_->Port();
}

void NewsServer::Stop() {
  if (!server_) return;
  // Stops accepting; the requests in flight are answered first.
  server_->Stop();
  server_.reset();
}

std::string NewsServer::FolderPath() const {
  // The result starts and ends with '/', which the prefix tests and the joined URLs rely on:
  // "news" gives "/news/", and an empty folder gives "/" rather than "//".
  return options_.folder.empty() ? "/" : "/" + options_.folder + "/";
}

std::string NewsServer::BaseUrl() const {
  return "http://" + HostForUrl(host_) + ":" + std::to_string(port_) + FolderPath();
}
std::string NewsServer::ScriptUrl() const { return BaseUrl() + kScript; }
std::string NewsServer::NewsFeedUrl() const { return ScriptUrl() + "?mode=rss"; }
std::string NewsServer::QuestionFeedUrl() const { return ScriptUrl() + "?mode=question"; }
std::string NewsServer::BlogFeedUrl() const { return BaseUrl() + kBlogFeed; }
std::string NewsServer::TimelineFeedUrl() const { return BaseUrl() + kTimelineFeed; }

std::string NewsServer::FolderUrl() const {
  if (options_.publicUrl.empty()) return BaseUrl();
  // The two join with a single '/': the constructor cut it from the end of the public URL, and
  // FolderPath begins with one.
  return options_.publicUrl + FolderPath();
}

std::string NewsServer::ClientOf(const HttpServerRequest& request) const {
  // A header sent more than once is one list, in the order of its lines.
  const char* name = options_.clients.HeaderName();
  std::string hops;
  for (std::size_t i = 0; i < request.get_header_value_count(name); ++i) {
    hops += (i ? "," : "") + request.get_header_value(name, i);
  }
  return options_.clients.Of(request.remote_addr, hops);
}

void NewsServer::Log(const std::string& message) const {
  if (options_.log) {
    options_.log(message);
  } else {
    std::fprintf(stderr, "mobbit-newsd: %s\n", message.c_str());
  }
}

// Replaces status, body and content type but keeps other headers, so a Retry-After set beforehand
// survives.
void NewsServer::Refuse(HttpServerResponse& response, int status, const std::string& reason) {
  response.status = status;
  response.set_content(reason + "\n", "text/plain; charset=UTF-8");
}

void NewsServer::HandleGet(const HttpServerRequest& request, HttpServerResponse& response) {
  const std::string folder = FolderPath();
  if (request.path.compare(0, folder.size(), folder) != 0) {
    return Refuse(response, 404, "not found");
  }
  // Feeds are tried first, so the script path reaching the check below is one whose mode is
  // missing or unknown, and gets a 400 instead of a 404.
  if (const auto feed = FeedAt(request)) return ServeFeed(*feed, request, response);
  const std::string rest = request.path.substr(folder.size());
  if (rest.empty()) {
    return response.set_content(NewsPages::Index(FolderUrl()), "text/html; charset=UTF-8");
  }
  if (rest == kScript) return Refuse(response, 400, "mode must be rss or question");
  const std::string itemPages = kItemPages;
  if (rest.compare(0, itemPages.size(), itemPages) == 0) {
    const std::string digits = rest.substr(itemPages.size());
    // Eighteen digits fit in a 64-bit number, so std::stoll cannot go out of range; a longer or
    // non-numeric id falls through to the 404.
    if (!digits.empty() && digits.size() <= 18 &&
        digits.find_first_not_of("0123456789") == std::string::npos) {
      const auto item = store_->Item(std::stoll(digits));
      if (!item) return Refuse(response, 404, "no such item");
      return response.set_content(NewsPages::ItemPage(*item), "text/html; charset=UTF-8");
    }
  }
  Refuse(response, 404, "not found");
}

// Decides from path and mode alone, without touching the store, which lets the network thread call
// it too.
std::optional<Feed> NewsServer::FeedAt(const HttpServerRequest& request) const {
  const std::string folder = FolderPath();
  // A path equal to the folder is the index page, so at least one character must follow the
  // folder.
  if (request.path.size() <= folder.size() || request.path.compare(0, folder.size(), folder) != 0) {
    return std::nullopt;
  }
  const std::string_view rest = std::string_view(request.path).substr(folder.size());
  if (rest == kScript) {
    const std::string mode = request.get_param_value("mode");
    if (mode == "rss") return Feed::kNews;
    if (mode == "question") return Feed::kQuestion;
    return std::nullopt;
  }
  if (rest == kBlogFeed) return Feed::kBlog;
  if (rest == kTimelineFeed) return Feed::kTimeline;
  return std::nullopt;
}

void NewsServer::ServeFeed(Feed feed, const HttpServerRequest& request,
                           HttpServerResponse& response) {
  const std::string folderUrl = FolderUrl();
  const bool sjis = options_.encoding == NewsServerOptions::Encoding::kShiftJis;
  // The folder URL goes to the cache along with the feed because the links in the rendering are
  // built from it. The code page is passed only for Shift-JIS output; a null one goes with UTF-8.
  const auto rendered = cache_.Get(feed, folderUrl, store_->Changes(), [&] {
    return NewsPages::Feed(*store_, feed, folderUrl, sjis ? &codepage_ : nullptr);
  });
  WriteFeed(*rendered, request, response);
}

void NewsServer::WriteFeed(const RenderedFeed& rendered, const HttpServerRequest& request,
                           HttpServerResponse& response) const {
  const bool sjis = options_.encoding == NewsServerOptions::Encoding::kShiftJis;
  const bool gzip = HttpCaching::AcceptsGzip(request.get_header_value("Accept-Encoding"));
  // The plain and the gzip form differ in their bytes, so each has its own ETag. These four
  // headers are set before the conditional check so that a 304 carries them as well.
  response.set_header("ETag", gzip ? rendered.gzipEtag : rendered.etag);
  response.set_header("Last-Modified", rendered.lastModifiedText);
  response.set_header("Cache-Control", "no-cache");
  response.set_header("Vary", "Accept-Encoding");
  // Both tags are handed over, whichever form this client would get now.
  if (HttpCaching::NotModified(request.get_header_value("If-None-Match"),
                               request.get_header_value("If-Modified-Since"), rendered.etag,
                               rendered.gzipEtag, rendered.lastModified)) {
    response.status = 304;
    return;
  }
  // Set only past the 304, which has no body to be encoded.
  if (gzip) response.set_header("Content-Encoding", "gzip");
  response.set_content(
      gzip ? rendered.gzipped : rendered.body,
      sjis ? "application/rss+xml; charset=Shift_JIS" : "application/rss+xml; charset=UTF-8");
}

void NewsServer::ServeHealth(HttpServerResponse& response) {
  // A read that reaches the database, so a balancer stops sending to a server that lost it.
  store_->Setting("newsd.health");
  response.set_content("ok\n", "text/plain; charset=UTF-8");
}

// Takes a post from the limiter first, then checks the form, the text encoding and the lengths,
// and stores the answer last. Limiting first means a client over its rate costs no parsing or
// conversion.
void NewsServer::HandlePost(const HttpServerRequest& request, HttpServerResponse& response) {
  if (request.path != FolderPath() + kScript) return Refuse(response, 404, "not found");
  const std::string from = ClientOf(request);
  // The limiter counts by this key, while the log and the stored answer keep the client's address
  // itself.
  const std::string key = AddressKey::Of(from);
  if (!limiter_.Allow(key, SteadyMs())) {
    Log("refused an answer from " + from + ": more than " +
        std::to_string(options_.answersPerMinute) + " a minute");
    // Seconds until one post is refilled, rounded up: at 25 a minute, (60 + 24) / 25 = 3, where 60
    // / 25 alone would give 2 and invite a retry too early.
    response.set_header("Retry-After", std::to_string((60 + options_.answersPerMinute - 1) /
                                                      std::max(options_.answersPerMinute, 1)));
    return Refuse(response, 429, "too many answers; try again later");
  }
  // Only answers stored count against the address.
  bool stored = false;
  // The destructor covers every way out, the early returns as well as an exception from the store.
  // It refers to stored rather than copying it, so it sees the value at the moment of leaving.
  struct GiveBack {
    AnswerLimiter& limiter;
    const std::string& key;
    const bool& stored;
    ~GiveBack() {
      if (!stored) limiter.GiveBack(key);
    }
  } giveBack{limiter_, key, stored};

  const auto fields = FormBody::Parse(request.body);
  if (!fields) {
    Log("refused an answer from " + from + ": malformed form body");
    return Refuse(response, 400, "malformed form body");
  }
  // The pointers lead into fields, which must outlive their use; null means the field was not
  // sent, unlike an empty value.
  const auto field = [&](const char* name) -> const std::string* {
    const auto found = fields->find(name);
    return found == fields->end() ? nullptr : &found->second;
  };
  const std::string* mode = field("mode");
  const std::string* question = field("question");
  const std::string* answer = field("answer");
  if (!mode || *mode != "write" || !question || !answer) {
    Log("refused an answer from " + from + ": missing mode, question or answer");
    return Refuse(response, 400, "mode=write, question and answer are required");
  }
  // The mascot sends its Shift-JIS text as it is; text that is not code page 932 did not come
  // from it and would be stored altered, so it is refused.
  const StrictCp932 cp932(codepage_);
  auto questionText = cp932.ToUtf8(*question);
  auto answerText = cp932.ToUtf8(*answer);
  if (!questionText || !answerText) {
    Log("refused an answer from " + from + ": not code page 932 text");
    return Refuse(response, 400, "question and answer must be code page 932 text");
  }
  // Limits count characters of the converted UTF-8, not the bytes received.
  if (Characters(*questionText) > options_.maxQuestionChars ||
      Characters(*answerText) > options_.maxAnswerChars) {
    Log("refused an answer from " + from + ": too long");
    return Refuse(response, 413,
                  "at most " + std::to_string(options_.maxQuestionChars) +
                      " characters of question and " + std::to_string(options_.maxAnswerChars) +
                      " of answer");
  }
  try {
    // Accepted only once committed: a failure here is the 503 of the exception handler.
    store_->AddAnswer({std::move(*questionText), std::move(*answerText), Now(), from});
  } catch (const std::invalid_argument& error) {
    Log("refused an answer from " + from + ": " + error.what());
    return Refuse(response, 400, error.what());
  }
  // Must follow AddAnswer: set earlier, a failed write would still use up one of the address's
  // posts.
  stored = true;
  response.set_content("OK\n", "text/plain; charset=UTF-8");
}
