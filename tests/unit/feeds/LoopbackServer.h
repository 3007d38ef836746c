#pragma once
// An HTTP server on 127.0.0.1 inside the test process, on a port the system picks. Routes are
// registered on Routes() before Start(); the server stops when the object goes.
#include <httplib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

class LoopbackServer {
 public:
  LoopbackServer() = default;
  ~LoopbackServer() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  httplib::Server& Routes() { return server_; }

  void Start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("cannot bind a loopback port");
    // The socket already listens, so requests made before the thread accepts simply queue.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

inline std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(MOBBIT_FEED_FIXTURES) + "/" + name, std::ios::binary);
  if (!in) throw std::runtime_error("missing fixture " + name);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}
