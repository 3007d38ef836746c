#pragma once
// One request to a program of this user listening on a local socket, and its one-line answer,
// with a deadline: the client side of `rssmobbit --say`. The socket file and the listener are
// checked to be this user's (LocalPeer) before a byte is sent.
#include <string>
#include <string_view>

#include "text/SayWire.h"

class LocalRequest {
 public:
  // kAnswered with the answer line, kNoListener when nothing listens at `path` (no socket, or
  // one left by a program that ended), else kFailed with the reason.
  static SayDelivery Send(const std::string& path, std::string_view request, int timeoutMs);
};
