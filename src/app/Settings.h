#pragma once
// The values that survive a restart, as the settings file holds them.
#include <string>
#include <string_view>
#include <vector>

struct Settings {
  static constexpr std::string_view kDefaultDate = "Fri, 1 Apr 2000 00:00:00";
  static constexpr std::string_view kDefaultSize = "mid";

  // The values of a missing or unreadable file.
  static Settings Defaults() {
    return Settings{std::string(kDefaultDate), std::string(kDefaultDate),
                    std::string(kDefaultDate), false,
                    std::string(kDefaultSize), {}};
  }

  std::string lastNewsDate;
  std::string lastBlogDate;
  std::string lastTimelineDate;
  bool topmost = false;
  // "min", "mid", "big", or empty when the file had no size line.
  std::string sizeName;
  std::vector<std::string> answeredQuestions;
  // "おやすみモード": the user asked not to be interrupted until they switch it off.
  bool doNotDisturb = false;

  bool operator==(const Settings&) const = default;
};
