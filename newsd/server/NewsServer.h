#pragma once
// The news server the mascot talks to: the widget script with its news and question feeds and
// the answer post, a sample blog feed and a sample timeline feed, all under one project folder
// and backed by a NewsStore. Serves from background threads, so the tests and the fuzz harnesses
// run it inside themselves; the mascot's demo starts mobbit-newsd as a program instead.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "newsd/admin/AdminConsole.h"
#include "newsd/content/FeedCache.h"
#include "newsd/content/NewsPages.h"
#include "newsd/http/ClientAddress.h"
#include "newsd/http/HttpServerLimits.h"
#include "newsd/http/HttpServerRequest.h"
#include "newsd/http/HttpServerResponse.h"
#include "newsd/server/AnswerLimiter.h"
#include "newsd/store/NewsStore.h"
#include "services/Codepage.h"

class HttpServer;

struct NewsServerOptions {
  enum class Encoding { kUtf8, kShiftJis };

  // The folder above "02/widjet/rss.php"; letters, digits, '-', '_', '.' and inner '/'. Empty
  // puts the script at the root.
  std::string folder = "mobbit";
  // Where clients reach the server ("https://news.example.org"), which the links of the feeds
  // are built from (see PublicUrl); the listen address when empty.
  std::string publicUrl;
  // Of the feeds: UTF-8, or code page 932 bytes declared as Shift_JIS.
  Encoding encoding = Encoding::kUtf8;
  // An answer post is a few kilobytes at most; anything larger is refused with 413. Replaces
  // the body bound of `limits`.
  std::size_t maxBodyBytes = 16 * 1024;
  // What one client may take of the server.
  HttpServerLimits limits;
  // Where refused posts and failures are reported; standard error when empty.
  std::function<void(const std::string&)> log;
  // Where one line per request goes; none when empty.
  std::function<void(const std::string&)> accessLog;
  // Answers one address may post a minute (refused with 429 beyond); 0: no limit.
  int answersPerMinute = 10;
  // In characters. The mascot lets one type 300, each line break sent as "\r<NewLine>".
  std::size_t maxAnswerChars = 3000;
  std::size_t maxQuestionChars = 1000;
  // Who sent a request, for the answer limit, the console's lockout and the access log: the
  // peer, or behind trusted reverse proxies the client they name.
  ClientAddress clients;
};

class NewsServer {
 public:
  // Opens the database `databasePath` names (see OpenNewsStore; ":memory:" for a private one).
  // Throws std::invalid_argument for a folder name it cannot serve, std::runtime_error when the
  // database cannot be opened.
  NewsServer(const Codepage& codepage, const std::string& databasePath,
             NewsServerOptions options = {});
  // Serves an open store; throws std::invalid_argument as above.
  NewsServer(const Codepage& codepage, std::unique_ptr<NewsStore> store,
             NewsServerOptions options = {});
  ~NewsServer();
  NewsServer(const NewsServer&) = delete;
  NewsServer& operator=(const NewsServer&) = delete;

  // Sample notices, questions, blog posts and timeline entries dated before `now`.
  void Seed(std::int64_t now);

  // Listens on host:port (port 0: a free port) and serves from a background thread until Stop.
  // Throws std::runtime_error when the address cannot be bound, std::logic_error when running.
  void Start(const std::string& host, int port);
  // Idempotent; also done by the destructor.
  void Stop();

  int Port() const { return port_; }
  // Answers one request as the running server would, the console's included; throws nothing.
  void Handle(const HttpServerRequest& request, HttpServerResponse& response);
  // Answers as Handle would when that takes no wait on the store (a feed whose rendering is
  // kept and known to be current) and returns true; otherwise false, the response untouched.
  // Throws nothing.
  bool AnswerFromCache(const HttpServerRequest& request, HttpServerResponse& response);
  // What the server reads under, the body bound included.
  HttpServerLimits Limits() const;
  // The project folder's URL, e.g. "http://127.0.0.1:8080/mobbit/".
  std::string BaseUrl() const;
  // The widget script without a query: the URL the answer is posted to.
  std::string ScriptUrl() const;
  std::string NewsFeedUrl() const;
  std::string QuestionFeedUrl() const;
  std::string BlogFeedUrl() const;
  std::string TimelineFeedUrl() const;

  std::vector<StoredAnswer> Answers() const { return store_->Answers(); }
  NewsStore& Store() { return *store_; }

  // The title prefix of timeline entries, as the account's feed writes it.
  static constexpr const char* kTimelinePrefix = NewsPages::kTimelinePrefix;

 private:
  void Route(const HttpServerRequest& request, HttpServerResponse& response);
  void HandleGet(const HttpServerRequest& request, HttpServerResponse& response);
  void HandlePost(const HttpServerRequest& request, HttpServerResponse& response);
  // The feed a GET of this request names, if any.
  std::optional<Feed> FeedAt(const HttpServerRequest& request) const;
  void ServeFeed(Feed feed, const HttpServerRequest& request, HttpServerResponse& response);
  void WriteFeed(const RenderedFeed& rendered, const HttpServerRequest& request,
                 HttpServerResponse& response) const;
  void LogAccess(const HttpServerRequest& request, const HttpServerResponse& response) const;
  void ServeHealth(HttpServerResponse& response);
  void Refuse(HttpServerResponse& response, int status, const std::string& reason);
  // "https://public.host/folder/", or as BaseUrl without a public URL.
  std::string FolderUrl() const;
  std::string FolderPath() const;
  void Log(const std::string& message) const;
  std::string ClientOf(const HttpServerRequest& request) const;

  const Codepage& codepage_;
  NewsServerOptions options_;
  std::unique_ptr<NewsStore> store_;
  FeedCache cache_;
  AnswerLimiter limiter_;
  // The operator's console at /admin/, off until a password is set in the store.
  AdminConsole admin_;
  std::unique_ptr<HttpServer> server_;
  std::string host_;
  int port_ = 0;
};
