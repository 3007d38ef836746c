#pragma once
// The options every build of the mascot takes, Linux and Windows alike, with the same names and
// rules: where the feeds and the settings file are, and how often the feeds are checked.
#include <CLI/CLI.hpp>

#include "app/MascotOptions.h"
#include "behaviour/SaidNotice.h"

void AddMascotOptions(CLI::App& app, MascotOptions& options);
// --say TEXT, --link URL and --category CATEGORY, which hand a notice to the running mascot.
// Returns the --say option, for the rules of the build's other options.
CLI::Option* AddSayOptions(CLI::App& app, SaidRequest& said);
