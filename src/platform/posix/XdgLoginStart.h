#pragma once
// Start at login on a Linux desktop: an XDG autostart entry, rssmobbit.desktop in the user's
// autostart folder ($XDG_CONFIG_HOME/autostart/, ~/.config/autostart/ when that is unset). The
// entry is there or not; one that the user turned off in the session settings (Hidden=true)
// counts as off.
#include <filesystem>
#include <string>
#include <vector>

#include "services/LoginStart.h"

class XdgLoginStart final : public LoginStart {
 public:
  // `command` is the program and its arguments as the session should start it.
  XdgLoginStart(std::filesystem::path folder, std::vector<std::string> command);

  // The user's autostart folder, from the environment.
  static std::filesystem::path UserFolder();
  // The command line in the form an entry's Exec key takes (quoted where needed).
  static std::string ExecLine(const std::vector<std::string>& command);

  bool IsEnabled() const override;
  bool SetEnabled(bool enabled) override;

  const std::filesystem::path& EntryPath() const { return entry_; }

 private:
  std::filesystem::path folder_;
  std::filesystem::path entry_;
  std::vector<std::string> command_;
};
