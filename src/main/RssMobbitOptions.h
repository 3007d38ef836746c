#pragma once
// The command line of the Linux program: the mascot's own options, the headless run and the
// demo mode.
#include <CLI/CLI.hpp>
#include <string>

#include "behaviour/SaidNotice.h"

#include "main/headless/HeadlessRunner.h"

struct RssMobbitCommand {
  bool headless = false;
  bool demo = false;
  std::string demoDatabase;
  HeadlessOptions options;
  // Whether --settings was given; otherwise the desktop keeps the file in the user's folder.
  bool settingsGiven = false;
  // --say: hand `said` to the running mascot and end.
  bool say = false;
  SaidRequest said;
};

void AddRssMobbitOptions(CLI::App& app, RssMobbitCommand& command);
