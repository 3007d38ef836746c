#pragma once
// Timed user actions for a headless run, one a line: `at MS ACTION [ARGS]` (MS from the start of
// the run) or `after MS ACTION [ARGS]` (MS after the previous action was done). Actions run in
// file order; `wait` holds the script until its condition is met. Blank lines and lines starting
// with # are skipped. See the README for the actions.
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

struct ScriptAction {
  std::int64_t at = 0;  // virtual ms since start, or since the previous action when `relative`
  bool relative = false;
  std::string action;
  std::string argument;  // the rest of the line, UTF-8
  int line = 0;
};

class HeadlessScript {
 public:
  // Throws std::runtime_error naming the line of a malformed action.
  static HeadlessScript Parse(std::istream& in);

  // Actions in file order.
  const std::vector<ScriptAction>& Actions() const { return actions_; }

 private:
  std::vector<ScriptAction> actions_;
};
