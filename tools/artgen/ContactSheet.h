#pragma once
// Review sheets: every stored image of a family side by side, as it was written, over a
// checkerboard so transparency shows.
#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

struct SheetEntry {
  std::string name;
  std::vector<std::uint8_t> png;
};

// Writes `path` (a PNG); thumbnails are at most `thumbWidth` wide.
void WriteContactSheet(const std::string& path, const std::vector<SheetEntry>& entries,
                       int thumbWidth);

}  // namespace artgen
