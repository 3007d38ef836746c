#pragma once
// `mobbit-newsd set-password`: stores the console's password, as its hash only, and with it
// turns the console on.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "newsd/store/NewsStore.h"

class SetPassword {
 public:
  // Reads the password from standard input (asked twice without echo on a terminal, one line
  // when piped), stores its hash and, unless `sessionIdleSeconds` is empty, the sessions' idle
  // time. Exit status: 0 stored, 1 refused (mismatch, too short, nothing read), 2 an idle time
  // that is not a number of seconds.
  static int Run(NewsStore& store, const std::string& sessionIdleSeconds, std::ostream& out,
                 std::ostream& err);

  // The password from `in`: one line, or with `confirm` two equal lines, each asked for on
  // `prompt`. Empty with the reason in `problem` when there is no acceptable password.
  static std::optional<std::string> Read(std::istream& in, std::ostream& prompt, bool confirm,
                                         std::string& problem);

  static constexpr std::size_t kMinCharacters = 8;
  static constexpr std::size_t kMaxBytes = 1024;
};
