#pragma once
// The options every build of the mascot takes, Linux and Windows alike, with the same names and
// rules: where the feeds and the settings file are, and how often the feeds are checked.
#include <CLI/CLI.hpp>

#include "app/MascotOptions.h"

void AddMascotOptions(CLI::App& app, MascotOptions& options);
