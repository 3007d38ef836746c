#pragma once
// The settings file "RssMobbit.init": code page 932 text, one value a line, CR LF line ends.
// Read once at start and written whenever its values change, at a path the caller chooses per
// platform.
#include <filesystem>
#include <optional>
#include <string>

#include "app/Settings.h"

class SettingsWindow;
struct RememberedState;

class SettingsFile {
 public:
  static constexpr const char* kFileName = "RssMobbit.init";

  explicit SettingsFile(std::filesystem::path path);

  // The file's values; the defaults when it cannot be opened. Lines the file does not have leave
  // their values empty, and the first empty line ends the file.
  Settings Read() const;
  // Writes a new file beside the old one and renames it over it, so a failure never loses the old
  // file. Returns why it failed, or nothing on success.
  std::optional<std::string> Write(const Settings& settings) const;

  // The main window's start-up step: fills the remembered state and the window's size name, and
  // makes the window topmost when the file says so.
  void ReadSettings(RememberedState& remembered, SettingsWindow& window) const;
  // The values the main window would write now.
  static Settings Collect(const RememberedState& remembered, const SettingsWindow& window);
  // Writes them; a failure is reported through the window. True when written.
  bool WriteSettings(const RememberedState& remembered, SettingsWindow& window) const;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};
