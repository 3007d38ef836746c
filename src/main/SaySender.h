#pragma once
// `rssmobbit --say`: hands one notice to the mascot running for this user and reports how it
// went, without ever starting a mascot. The platform's transport carries the bytes (a local
// socket on Linux, a named pipe on Windows) and checks who is at the other end.
#include <functional>
#include <string>

#include "behaviour/SaidNotice.h"
#include "text/SayWire.h"

class SaySender {
 public:
  static constexpr int kTaken = 0;
  static constexpr int kNotTaken = 1;
  static constexpr int kUsage = 2;
  static constexpr int kTimeoutMs = 5000;

  // Sends the encoded request, returns the answer; called at most once.
  using Transport = std::function<SayDelivery(const std::string& request)>;

  // kTaken, or another status with one line on standard error.
  static int Send(const SaidRequest& request, const Transport& transport);
};
