#pragma once
// `RssMobbit.exe --say`'s end of the said-notice pipe (SayPipe): sends one request and reads the
// one-line answer, after checking that the mascot at the other end is this user's.
#include <string>
#include <string_view>

#include "text/SayWire.h"

class SayPipeRequest {
 public:
  // kAnswered with the answer line, kNoListener when no mascot of this user has the pipe, else
  // kFailed with the reason.
  static SayDelivery Send(std::string_view request, unsigned timeoutMs);
};
