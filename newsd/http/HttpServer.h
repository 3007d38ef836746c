#pragma once
// The news server's HTTP/1.1 on an event loop: a few threads carry every connection, requests
// are read under the limits of HttpServerLimits, handlers run on a fixed pool of workers, and the
// answers of one connection go out in the order its requests came.
#include <functional>
#include <memory>
#include <string>

#include "newsd/http/HttpServerLimits.h"
#include "newsd/http/HttpServerRequest.h"
#include "newsd/http/HttpServerResponse.h"

class HttpServer {
 public:
  using Handler = std::function<void(const HttpServerRequest&, HttpServerResponse&)>;
  // Answers a request at once, on the network thread, and returns true, or returns false to
  // leave it to the handler. Must not wait and must not throw.
  using QuickHandler = std::function<bool(const HttpServerRequest&, HttpServerResponse&)>;
  using Log = std::function<void(const std::string&)>;

  // Listens on host:port (port 0: a free one) with the system's largest backlog and serves
  // until Stop. Each request is offered to `quick` (when set) and otherwise handled by `handler`
  // on a worker; the handler must not throw. Throws std::runtime_error when the address cannot
  // be bound.
  HttpServer(const std::string& host, int port, const HttpServerLimits& limits, Handler handler,
             Log log, QuickHandler quick = {});
  // Stops.
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  int Port() const { return port_; }
  // Stops accepting, lets the requests begun be received and answered (for up to the receive
  // time), then closes every connection. Idempotent.
  void Stop();

  // The bytes a connection from `peer` would be sent for `bytes` received, read by the same
  // parser under the same limits, without a network.
  static std::string Exchange(const std::string& bytes, const std::string& peer,
                              const HttpServerLimits& limits, const Handler& handler,
                              const QuickHandler& quick = {});

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int port_ = 0;
};
