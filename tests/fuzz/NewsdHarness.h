#pragma once
// The news server without a network: a request's bytes go through the server's own request
// reading, routing and handlers from memory, and its store counts the writes that reach it.
#include <httplib.h>

#include <cstdint>
#include <memory>
#include <string>

#include "newsd/NewsServer.h"
#include "newsd/NewsStore.h"
#include "platform/posix/IconvCodepage.h"

namespace fuzz {

// A connection whose request is the given bytes and whose response is kept.
class MemoryStream final : public httplib::Stream {
 public:
  MemoryStream(std::string request, std::string address)
      : request_(std::move(request)), address_(std::move(address)) {}
  bool is_readable() const override { return true; }
  bool is_writable() const override { return true; }
  ssize_t read(char* ptr, size_t size) override {
    const std::size_t n = std::min(size, request_.size() - offset_);
    request_.copy(ptr, n, offset_);
    offset_ += n;
    return static_cast<ssize_t>(n);
  }
  ssize_t write(const char* ptr, size_t size) override {
    response_.append(ptr, size);
    return static_cast<ssize_t>(size);
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = address_;
    port = 40000;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    ip = "127.0.0.1";
    port = 8080;
  }
  socket_t socket() const override { return INVALID_SOCKET; }
  const std::string& Response() const { return response_; }

 private:
  std::string request_;
  std::size_t offset_ = 0;
  std::string address_;
  std::string response_;
};

// Forwards to a private SQLite store, counting what changed it; Renew starts a fresh one, so
// that a long run's inputs do not make every later one slower.
class CountingStore final : public NewsStore {
 public:
  CountingStore() { Renew(); }
  void Renew() {
    std::map<std::string, std::string> kept;
    for (const auto& [key, value] : settings_) kept[key] = value;
    inner_ = OpenNewsStore(":memory:");
    for (const auto& [key, value] : kept) inner_->SetSetting(key, value);
    writes = 0;
  }
  std::int64_t AddItem(Feed feed, const std::string& category, const std::string& title,
                       const std::string& link, std::int64_t published) override {
    const std::int64_t id = inner_->AddItem(feed, category, title, link, published);
    ++writes;
    return id;
  }
  std::vector<StoredItem> Items(Feed feed) const override { return inner_->Items(feed); }
  std::optional<StoredItem> Item(std::int64_t id) const override { return inner_->Item(id); }
  bool UpdateItem(const StoredItem& item) override {
    const bool done = inner_->UpdateItem(item);
    writes += done ? 1 : 0;
    return done;
  }
  bool DeleteItem(std::int64_t id) override {
    const bool done = inner_->DeleteItem(id);
    writes += done ? 1 : 0;
    return done;
  }
  void AddAnswer(const StoredAnswer& answer) override {
    inner_->AddAnswer(answer);
    ++writes;
    ++answers;
  }
  std::vector<StoredAnswer> Answers() const override { return inner_->Answers(); }
  AnswerPage FindAnswers(const AnswerQuery& query) const override {
    return inner_->FindAnswers(query);
  }
  std::optional<std::string> Setting(const std::string& key) const override {
    return inner_->Setting(key);
  }
  void SetSetting(const std::string& key, const std::string& value) override {
    inner_->SetSetting(key, value);
    settings_[key] = value;
    ++writes;
  }
  ItemChanges Changes() const override { return inner_->Changes(); }

  int writes = 0;
  int answers = 0;

 private:
  std::unique_ptr<NewsStore> inner_;
  std::map<std::string, std::string> settings_;
};

// One server for the whole run: its routes are added when it first starts, so it starts once on
// a loopback port and stops again; every request after that is handled from memory.
struct Newsd {
  Newsd() {
    auto owned = std::make_unique<CountingStore>();
    store = owned.get();
    NewsServerOptions options;
    options.answersPerMinute = 0;
    options.log = [](const std::string&) {};
    server = std::make_unique<NewsServer>(codepage, std::move(owned), options);
    server->Seed(1'700'000'000);
    server->Start("127.0.0.1", 0);
    server->Stop();
  }

  // The whole response the server wrote for `request`, and the method and path it read.
  struct Exchange {
    std::string response;
    std::string method;
    std::string path;
    int status = 0;
  };
  Exchange Send(const std::string& request, const std::string& address = "192.0.2.1") {
    // Process is the library's own reading of a connection, reached through a class of ours.
    struct Access : httplib::Server {
      static auto Process() { return &Access::process_request; }
    };
    MemoryStream stream(request, address);
    Exchange exchange;
    bool closed = false;
    (server->Http().*Access::Process())(stream, true, closed, [&](httplib::Request& read) {
      exchange.method = read.method;
      exchange.path = read.path;
    });
    exchange.response = stream.Response();
    // "HTTP/1.1 200 OK": the status is the second word.
    if (exchange.response.size() > 12 && exchange.response.compare(0, 5, "HTTP/") == 0) {
      exchange.status = std::atoi(exchange.response.c_str() + 9);
    }
    return exchange;
  }

  IconvCodepage codepage;
  CountingStore* store = nullptr;
  std::unique_ptr<NewsServer> server;
};

}  // namespace fuzz
