#pragma once
// The command line of artgen: where the resources, the contact sheets and the desktop icons go.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <string>

namespace artgen {

struct ArtgenCommand {
  std::filesystem::path out;     // animation.xml and frames/
  std::filesystem::path sheets;  // contact sheets, when given
  std::filesystem::path icons;   // the program's icon in the hicolor sizes, when given
  std::string only;              // one family only
};

void AddArtgenOptions(CLI::App& app, ArtgenCommand& command);

}  // namespace artgen
