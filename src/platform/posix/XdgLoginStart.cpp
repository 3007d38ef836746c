#include "platform/posix/XdgLoginStart.h"

#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool NeedsQuotes(std::string_view arg) {
  if (arg.empty()) return true;
  for (char c : arg) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       std::string_view("/._-+=:,@").find(c) != std::string_view::npos ||
                       static_cast<unsigned char>(c) >= 0x80;
    if (!plain) return true;
  }
  return false;
}

// Hidden=true is how session settings turn an entry off without removing it.
bool TurnedOff(const fs::path& entry) {
  std::ifstream in(entry);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "Hidden=true" || line == "X-GNOME-Autostart-enabled=false") return true;
  }
  return false;
}

}  // namespace

XdgLoginStart::XdgLoginStart(fs::path folder, std::vector<std::string> command)
    : folder_(std::move(folder)),
      entry_(folder_ / "rssmobbit.desktop"),
      command_(std::move(command)) {}

fs::path XdgLoginStart::UserFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && *config == '/') return fs::path(config) / "autostart";
  const char* home = std::getenv("HOME");
  return fs::path(home != nullptr && *home == '/' ? home : "/tmp") / ".config" / "autostart";
}

std::string XdgLoginStart::ExecLine(const std::vector<std::string>& command) {
  std::string line;
  for (const std::string& arg : command) {
    if (!line.empty()) line += ' ';
    // Field codes start with %; a literal one is doubled, quoted or not.
    std::string text;
    for (char c : arg) {
      if (c == '%') text += '%';
      text += c;
    }
    if (!NeedsQuotes(arg)) {
      line += text;
      continue;
    }
    // Inside quotes these four are escaped with a backslash; the key's own string escapes then
    // double every backslash.
    std::string quoted = "\"";
    for (char c : text) {
      if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += "\\\\";
      // The backslash itself is doubled by the key's string escapes too.
      quoted += c == '\\' ? std::string("\\\\") : std::string(1, c);
    }
    line += quoted + "\"";
  }
  return line;
}

bool XdgLoginStart::IsEnabled() const {
  std::error_code error;
  return fs::is_regular_file(entry_, error) && !TurnedOff(entry_);
}

bool XdgLoginStart::SetEnabled(bool enabled) {
  std::error_code error;
  if (!enabled) {
    fs::remove(entry_, error);
    return !error;
  }
  fs::create_directories(folder_, error);
  if (error) return false;
  // Written beside the entry and renamed over it, so a session never reads half an entry.
  const fs::path temporary = folder_ / ("rssmobbit.desktop." + std::to_string(::getpid()));
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=RssMobbit\n"
           "Name[ja]=ごきげんモビット\n"
           "Icon=rssmobbit\n"
           "Exec="
        << ExecLine(command_) << "\nTerminal=false\nX-GNOME-Autostart-enabled=true\n";
    out.close();
    if (!out) {
      fs::remove(temporary, error);
      return false;
    }
  }
  fs::rename(temporary, entry_, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return false;
  }
  return true;
}
