/*
 * Turns script text into a list of timed actions and stops with an exception at the first bad
 * line. Parse checks only the time word, the number and the action's name; what an argument means
 * is left to the player. Line numbers count blank and comment lines too, so messages match what an
 * editor shows.
 */
#include "main/headless/HeadlessScript.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <sstream>
#include <stdexcept>

namespace {

// ScriptPlayer picks its branch by these words, so a word added only here would parse and then
// fall into the branch that aims at a window.
const std::set<std::string> kActions = {
    "click",         "press",       "release", "move",  "right-click", "menu",
    "tray-dblclick", "tray-rclick", "type",    "paste", "focus",       "key",
    "wait",          "net-latency", "quiet",   "say"};

// The longest run `--run-for` allows, 10^9 s: no time beyond it can come due, and a relative time
// added to the moment the previous action was done stays far from overflowing.
constexpr std::int64_t kMaxTimeMs = 1'000'000'000'000;

std::string LineError(int number, const std::string& what) {
  return "script line " + std::to_string(number) + ": " + what;
}

std::int64_t ParseTime(const std::string& text, int number) {
  std::int64_t ms = 0;
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(text.data(), last, ms);
  // A number too large still has all its digits consumed, so it passes this check and gets the
  // range message below. `12x` stops at the x and fails here, and `-5` parses but is refused for
  // its sign.
  if (end != last || text[0] == '-' || error == std::errc::invalid_argument) {
    throw std::runtime_error(LineError(number, "`" + text + "` is not a time in ms"));
  }
  if (error == std::errc::result_out_of_range || ms > kMaxTimeMs) {
    throw std::runtime_error(LineError(
        number, "time " + text + " ms is more than " + std::to_string(kMaxTimeMs) + " ms"));
  }
  return ms;
}

std::string Trim(const std::string& text) {
  // Dropping the carriage return lets files with Windows line ends read the same.
  const auto begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return "";
  const auto end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

}  // namespace

HeadlessScript HeadlessScript::Parse(std::istream& in) {
  HeadlessScript script;
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string at;
    std::string time;
    ScriptAction action;
    action.line = number;
    if (!(words >> at) || (at != "at" && at != "after") || !(words >> time)) {
      throw std::runtime_error(LineError(number, "expected `at MS ACTION`"));
    }
    action.at = ParseTime(time, number);
    if (!(words >> action.action) || !kActions.contains(action.action)) {
      throw std::runtime_error(LineError(number, "expected `at MS ACTION`"));
    }
    action.relative = at == "after";
    // `after 500 click left-arrow` gives a relative time of 500, the action `click` and the
    // argument `left-arrow`. With nothing after the action, getline fails and the argument stays
    // empty.
    std::getline(words, action.argument);
    action.argument = Trim(action.argument);
    script.actions_.push_back(std::move(action));
  }
  return script;
}
