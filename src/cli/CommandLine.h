#pragma once
// Reads a program's command line against its option table the way every RssMobbit program does:
// --help and --version print to standard output and end with status 0; an unknown option or a
// bad value is one line on standard error and status 2.
#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

// Adds --version, answering with the project version, to a program's table.
void AddVersionFlag(CLI::App& app);

// The status to end with at once (help, version, error), or nothing when the program goes on.
// `args` are the arguments after the program name, in order.
std::optional<int> ParseCommandLine(CLI::App& app, const std::vector<std::string>& args);
std::optional<int> ParseCommandLine(CLI::App& app, int argc, const char* const* argv);
