#pragma once
// Keeps the settings file up to date with what it holds: written whenever the values change, so
// even a killed process loses nothing that was shown or answered, and once more at the end. A
// file that cannot be written is reported once, not on every change.
#include <functional>
#include <optional>
#include <string>

#include "app/Settings.h"
#include "app/SettingsFile.h"

class SettingsWindow;
struct RememberedState;

class SettingsKeeper {
 public:
  using Report = std::function<void(const std::string& reason)>;
  using Written = std::function<void()>;

  SettingsKeeper(const SettingsFile& file, Report report, Written written);

  // The values as they stand after start-up: nothing needs writing until they change.
  void Remember(const Settings& settings) { last_ = settings; }
  // Writes when the main window's values differ from what was last written (or tried). Cheap
  // when nothing changed: it runs on every tick. True when the file holds the values afterwards.
  bool Keep(const RememberedState& remembered, const SettingsWindow& window);
  // Writes whatever the values are; the program's end.
  bool Flush(const Settings& now);

 private:
  bool Write(const Settings& now);

  const SettingsFile& file_;
  Report report_;
  Written written_;
  std::optional<Settings> last_;
  bool lastWritten_ = false;
  bool failureReported_ = false;
};
