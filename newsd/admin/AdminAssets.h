#pragma once
// The console's templates and stylesheet, built into the program from newsd/admin/templates
// so the server needs no files beside it.
#include <optional>
#include <string_view>

class AdminAssets {
 public:
  // The file's bytes by its name, such as "layout.mustache"; empty for an unknown name.
  static std::optional<std::string_view> Find(std::string_view name);
};
