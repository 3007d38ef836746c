#pragma once
// What reading and writing the settings file needs of the main window.
#include <string>

class SettingsWindow {
 public:
  virtual ~SettingsWindow() = default;
  virtual bool IsTopmost() const = 0;
  // Without moving or sizing the window, as the "常に手前に表示" command does.
  virtual void SetTopmost(bool topmost) = 0;
  virtual std::string SizeName() const = 0;
  // Stores the name only; the window applies the preset later in its start-up.
  virtual void SetSizeName(const std::string& sizeName) = 0;
  // "おやすみモード" as the user left it.
  virtual bool DoNotDisturb() const = 0;
  virtual void SetDoNotDisturb(bool on) = 0;
  // The platform's report of a file that could not be written. `reason` is plain ASCII.
  virtual void ReportSettingsWriteFailure(const std::string& reason) = 0;
};
