/*
 * Turns the outcome of a CLI11 parse into an exit status, or nothing when the program should go
 * on.
 */
#include "cli/CommandLine.h"

#include <iostream>

#include "cli/Version.h"

void AddVersionFlag(CLI::App& app) {
  // The text is built now, so the app needs its name before this call.
  app.set_version_flag("--version", app.get_name() + " " + kMobbitVersion);
}

std::optional<int> ParseCommandLine(CLI::App& app, const std::vector<std::string>& args) {
  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    // Success derives from ParseError, so its handler must come first.
    app.parse(reversed);
  } catch (const CLI::Success& done) {
    return app.exit(done);
  } catch (const CLI::ParseError& error) {
    // One line, whatever the library's message holds.
    std::string line = error.what();
    for (char& c : line) {
      if (c == '\n' || c == '\r') c = ' ';
    }
    std::cerr << app.get_name() << ": " << line << " (see --help)\n";
    return 2;
  }
  return std::nullopt;
}

std::optional<int> ParseCommandLine(CLI::App& app, int argc, const char* const* argv) {
  // Skips the program name, so argc must be at least 1.
  return ParseCommandLine(app, std::vector<std::string>(argv + 1, argv + argc));
}
