#pragma once
// `rssmobbit --say`: hands one notice to the mascot running for this user and reports how it
// went, without ever starting a mascot.
#include "behaviour/SaidNotice.h"

class SaySender {
 public:
  static constexpr int kTaken = 0;
  static constexpr int kNotTaken = 1;
  static constexpr int kUsage = 2;
  static constexpr int kTimeoutMs = 5000;

  // kTaken, or another status with one line on standard error.
  static int Send(const SaidRequest& request);
};
