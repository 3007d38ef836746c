/*
 * Picks the settings folder from environment variables that hold absolute paths, and makes it if
 * needed.
 */
#include "platform/posix/DesktopPaths.h"

#include <cstdlib>

std::filesystem::path DesktopPaths::ConfigFolder() {
  namespace fs = std::filesystem;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  fs::path base;
  if (config && *config == '/') {
    base = config;
  } else {
    const char* home = std::getenv("HOME");
    base = fs::path(home && *home == '/' ? home : "/tmp") / ".config";
  }
  const fs::path folder = base / "RssMobbit";
  std::error_code error;
  // True only when the folder was newly made, so an existing one keeps its permissions.
  if (fs::create_directories(folder, error)) {
    fs::permissions(folder, fs::perms::owner_all, error);
  }
  return folder;
}
