#include "newsd/admin/SetPassword.h"

#include <termios.h>
#include <unistd.h>

#include <iostream>

#include "newsd/admin/AdminConsole.h"
#include "newsd/admin/PasswordHash.h"

namespace {

// Turns the terminal's echo off for its lifetime, so the password is not shown as it is typed.
class EchoOff {
 public:
  EchoOff() {
    if (tcgetattr(STDIN_FILENO, &saved_) != 0) return;
    termios quiet = saved_;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    active_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
  }
  ~EchoOff() {
    if (active_) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

 private:
  termios saved_{};
  bool active_ = false;
};

std::size_t Utf8Characters(const std::string& text) {
  std::size_t count = 0;
  for (unsigned char c : text) count += (c & 0xC0) != 0x80;
  return count;
}

std::optional<std::string> Line(std::istream& in) {
  std::string line;
  if (!std::getline(in, line)) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

std::optional<std::string> SetPassword::Read(std::istream& in, std::ostream& prompt, bool confirm,
                                             std::string& problem) {
  if (confirm) prompt << "New password: " << std::flush;
  auto password = Line(in);
  if (confirm) prompt << "\n";
  if (!password) {
    problem = "no password on standard input";
    return std::nullopt;
  }
  if (Utf8Characters(*password) < kMinCharacters || password->size() > kMaxBytes) {
    problem = "the password needs " + std::to_string(kMinCharacters) + " to " +
              std::to_string(kMaxBytes) + " characters";
    return std::nullopt;
  }
  if (confirm) {
    prompt << "Again: " << std::flush;
    const auto again = Line(in);
    prompt << "\n";
    if (!again || *again != *password) {
      problem = "the passwords differ";
      return std::nullopt;
    }
  }
  return password;
}

int SetPassword::Run(NewsStore& store, const std::string& sessionIdleSeconds, std::ostream& out,
                     std::ostream& err) {
  const std::string& idle = sessionIdleSeconds;
  if (!idle.empty() &&
      (idle.size() > 9 || idle.find_first_not_of("0123456789") != std::string::npos ||
       std::stoll(idle) == 0)) {
    err << "mobbit-newsd: --session-idle needs a number of seconds above 0\n";
    return 2;
  }
  const bool terminal = isatty(STDIN_FILENO) == 1;
  std::string problem;
  std::optional<std::string> password;
  {
    std::optional<EchoOff> quiet;
    if (terminal) quiet.emplace();
    password = Read(std::cin, err, terminal, problem);
  }
  if (!password) {
    err << "mobbit-newsd: " << problem << "\n";
    return 1;
  }
  store.SetSetting(AdminConsole::kPasswordSetting, PasswordHash::Hash(*password));
  if (!idle.empty()) store.SetSetting(AdminConsole::kIdleSetting, std::to_string(std::stoll(idle)));
  out << "mobbit-newsd: the console at /admin/ signs in with the new password\n";
  return 0;
}
