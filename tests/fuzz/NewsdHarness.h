#pragma once
// The news server without a network: a request's bytes go through the server's own request
// reading, routing and handlers from memory, and its store counts the writes that reach it.
#include <cstdint>
#include <memory>
#include <string>

#include "newsd/http/HttpServer.h"
#include "newsd/server/NewsServer.h"
#include "newsd/store/NewsStore.h"
#include "platform/posix/IconvCodepage.h"

namespace fuzz {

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

// One server for the whole run, never listening: every request is read by the server's own
// parser under its limits and handled from memory.
struct Newsd {
  Newsd() {
    auto owned = std::make_unique<CountingStore>();
    store = owned.get();
    NewsServerOptions options;
    options.answersPerMinute = 0;
    options.log = [](const std::string&) {};
    server = std::make_unique<NewsServer>(codepage, std::move(owned), options);
    server->Seed(1'700'000'000);
  }

  // What the server wrote for `request` (pipelined requests each answered), the method, path
  // and status of the first request it read, and how many answer posts it took with 200.
  struct Exchange {
    std::string response;
    std::string method;
    std::string path;
    int status = 0;
    int answered = 0;
  };
  Exchange Send(const std::string& request, const std::string& address = "192.0.2.1") {
    Exchange exchange;
    exchange.response = HttpServer::Exchange(
        request, address, server->Limits(),
        [&](const HttpServerRequest& read, HttpServerResponse& response) {
          if (exchange.method.empty()) {
            exchange.method = read.method;
            exchange.path = read.path;
          }
          server->Handle(read, response);
          if (read.method == "POST" && read.path == "/mobbit/02/widjet/rss.php" &&
              response.status == 200) {
            ++exchange.answered;
          }
        });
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
