#pragma once
// One request to a program of this user listening on a local socket, and its one-line answer,
// with a deadline: the client side of `rssmobbit --say`. The socket file and the listener are
// checked to be this user's (LocalPeer) before a byte is sent.
#include <string>
#include <string_view>

class LocalRequest {
 public:
  enum class Status {
    kAnswered,    // `text` is the answer line
    kNoListener,  // nothing listens there (no socket, or one left by a program that ended)
    kFailed,      // `text` says why
  };
  struct Result {
    Status status;
    std::string text;
  };

  static Result Send(const std::string& path, std::string_view request, int timeoutMs);
};
