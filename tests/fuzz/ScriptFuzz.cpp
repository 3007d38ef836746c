// Any text as a headless script: it is refused with the number of a line it has, or read into
// actions within the run's bounds, in file order, that read back the same when written out again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "main/headless/HeadlessScript.h"

namespace {

bool SameActions(const std::vector<ScriptAction>& a, const std::vector<ScriptAction>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].at != b[i].at || a[i].relative != b[i].relative || a[i].action != b[i].action ||
        a[i].argument != b[i].argument) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream in(text);
  HeadlessScript script;
  try {
    script = HeadlessScript::Parse(in);
  } catch (const std::runtime_error& error) {
    const std::string message = error.what();
    FUZZ_CHECK(message.rfind("script line ", 0) == 0, "a refusal that names no line");
    const long line = std::stol(message.substr(12));
    FUZZ_CHECK(
        line >= 1 && line <= static_cast<long>(std::count(text.begin(), text.end(), '\n')) + 1,
        "a refusal naming a line the script does not have");
    return 0;
  }

  std::ostringstream written;
  int previousLine = 0;
  for (const ScriptAction& action : script.Actions()) {
    FUZZ_CHECK(action.at >= 0 && action.at <= 1'000'000'000'000, "a time outside the run");
    FUZZ_CHECK(action.line > previousLine, "actions out of file order");
    FUZZ_CHECK(!action.action.empty(), "an action without a name");
    previousLine = action.line;
    written << (action.relative ? "after " : "at ") << action.at << ' ' << action.action << ' '
            << action.argument << '\n';
  }
  std::istringstream again(written.str());
  FUZZ_CHECK(SameActions(HeadlessScript::Parse(again).Actions(), script.Actions()),
             "the actions written out read back otherwise");
  return 0;
}
