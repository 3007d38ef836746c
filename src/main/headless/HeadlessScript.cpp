#include "main/headless/HeadlessScript.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <stdexcept>

namespace {

const std::set<std::string> kActions = {
    "click",       "press", "release", "move",  "right-click", "menu", "tray-dblclick",
    "tray-rclick", "type",  "paste",   "focus", "key",         "wait"};

std::string Trim(const std::string& text) {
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
    ScriptAction action;
    action.line = number;
    if (!(words >> at) || (at != "at" && at != "after") || !(words >> action.at) || action.at < 0 ||
        !(words >> action.action) || !kActions.contains(action.action)) {
      throw std::runtime_error("script line " + std::to_string(number) +
                               ": expected `at MS ACTION`");
    }
    action.relative = at == "after";
    std::getline(words, action.argument);
    action.argument = Trim(action.argument);
    script.actions_.push_back(std::move(action));
  }
  return script;
}
