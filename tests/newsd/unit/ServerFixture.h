#pragma once
// A news server on an ephemeral loopback port with a private database, and a client for it.
#include <httplib.h>

#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "newsd/server/NewsServer.h"
#include "platform/posix/IconvCodepage.h"

inline void PrintTo(NewsServerOptions::Encoding encoding, std::ostream* os) {
  *os << (encoding == NewsServerOptions::Encoding::kUtf8 ? "utf8" : "sjis");
}

class ServerFixture {
 protected:
  explicit ServerFixture(
      NewsServerOptions::Encoding encoding = NewsServerOptions::Encoding::kUtf8) {
    NewsServerOptions options;
    options.encoding = encoding;
    Make(OpenNewsStore(":memory:"), options);
  }

  // Replaces the server with one on `store`, its log kept by the fixture.
  void Make(std::unique_ptr<NewsStore> store, NewsServerOptions options) {
    // Called from the server's threads.
    options.log = [this](const std::string& message) {
      std::lock_guard lock(logMutex);
      log.push_back(message);
    };
    server = std::make_unique<NewsServer>(codepage, std::move(store), options);
  }

  std::size_t LogSize() {
    std::lock_guard lock(logMutex);
    return log.size();
  }

  void Start() {
    server->Start("127.0.0.1", 0);
    client = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
  }

  IconvCodepage codepage;
  std::mutex logMutex;
  std::vector<std::string> log;
  std::unique_ptr<NewsServer> server;
  std::unique_ptr<httplib::Client> client;
};
