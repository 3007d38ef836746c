#pragma once
// Timed user actions for a headless run, one a line: `at MS ACTION [ARGS]`. Blank lines and
// lines starting with # are skipped. See the README for the actions.
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

struct ScriptAction {
  std::int64_t at = 0;  // virtual ms since start
  std::string action;
  std::string argument;  // the rest of the line, UTF-8
  int line = 0;
};

class HeadlessScript {
 public:
  // Throws std::runtime_error naming the line of a malformed action.
  static HeadlessScript Parse(std::istream& in);

  // Actions in time order (file order for equal times).
  const std::vector<ScriptAction>& Actions() const { return actions_; }

 private:
  std::vector<ScriptAction> actions_;
};
