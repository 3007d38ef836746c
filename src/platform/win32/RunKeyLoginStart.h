#pragma once
// Start at login on Windows: a value under the user's own Run key
// (HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run), which needs no rights
// beyond the user's. The value is there or not.
#include <string>

#include "services/LoginStart.h"

class RunKeyLoginStart final : public LoginStart {
 public:
  static constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

  // `valueName` names the entry; `command` is the whole command line Windows runs at login.
  RunKeyLoginStart(std::wstring valueName, std::wstring command);

  // The command that starts this program again as it runs now: its own path, and its settings
  // file by full path, since a program started at login gets no working folder of its choosing.
  static std::wstring CommandForThisProgram(const std::wstring& settingsPath);

  bool IsEnabled() const override;
  bool SetEnabled(bool enabled) override;

 private:
  std::wstring valueName_;
  std::wstring command_;
};
