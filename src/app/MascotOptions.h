#pragma once
// What the command line may change in the mascot: where its feeds and settings file are, and
// when it checks the feeds.
#include <cstdint>
#include <filesystem>
#include <optional>

#include "app/SettingsFile.h"
#include "feeds/FeedUrls.h"

struct MascotOptions {
  FeedUrls urls = FeedUrls::Defaults();
  std::filesystem::path settingsPath = SettingsFile::kFileName;
  // Seconds to the first feed check and between checks; the program's own schedule when unset.
  std::optional<std::int64_t> firstCheckAfter;
  std::optional<std::int64_t> checkInterval;
};
