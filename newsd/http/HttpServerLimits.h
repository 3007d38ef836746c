#pragma once
// What one client may take of the server: each bound is a setting, so an operator can loosen it
// and a test can tighten it.
#include <chrono>
#include <cstddef>

struct HttpServerLimits {
  // The request line and headers together; more is answered 431 and the connection closed.
  std::size_t headerBytes = 16 * 1024;
  // The body however it is framed (length or chunks); more is answered 413 and closed.
  std::size_t bodyBytes = 16 * 1024;
  // From a request's first byte to its last, and for sending its response; a connection that
  // takes longer is closed.
  std::chrono::milliseconds receiveTime{10'000};
  // How long a kept-alive connection may wait for its next request.
  std::chrono::milliseconds keepAliveIdle{30'000};
  // Open connections at most, in all and from one address; more are closed on accept.
  std::size_t maxConnections = 20'000;
  std::size_t maxConnectionsPerAddress = 256;
  // Threads that run the network (no handler runs there) and threads that run the handlers,
  // which may wait on the store (answers waiting together are committed together, so more
  // workers than cores pays off).
  std::size_t ioThreads = 2;
  std::size_t workers = 32;
};
