/*
 * Builds the command line that restarts this executable and writes it to, or deletes it from, the
 * user's Run key, asking the registry afresh for the current state each time.
 */
#include "platform/win32/RunKeyLoginStart.h"

#include <windows.h>

#include <vector>

RunKeyLoginStart::RunKeyLoginStart(std::wstring valueName, std::wstring command)
    : valueName_(std::move(valueName)), command_(std::move(command)) {}

std::wstring RunKeyLoginStart::CommandForThisProgram(const std::wstring& settingsPath) {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    // A path that does not fit is cut and the buffer's size returned, so an equal length means
    // trying again with 520 characters after 260.
    if (length < buffer.size()) break;
    buffer.resize(buffer.size() * 2);
  }
  std::wstring command = L"\"" + std::wstring(buffer.data()) + L"\"";
  if (settingsPath.empty()) return command;
  // A relative settings file means the working folder of this start; login starts elsewhere.
  const DWORD needed = GetFullPathNameW(settingsPath.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return command;
  // The count includes the terminating null: C:\a.ini needs 9.
  std::vector<wchar_t> full(needed);
  if (GetFullPathNameW(settingsPath.c_str(), needed, full.data(), nullptr) == 0) return command;
  return command + L" --settings \"" + full.data() + L"\"";
}

bool RunKeyLoginStart::IsEnabled() const {
  // Only the value's presence counts; its text is not compared with `command_`.
  DWORD size = 0;
  return RegGetValueW(HKEY_CURRENT_USER, kRunKey, valueName_.c_str(), RRF_RT_ANY, nullptr, nullptr,
                      &size) == ERROR_SUCCESS;
}

bool RunKeyLoginStart::SetEnabled(bool enabled) {
  if (!enabled) {
    const LSTATUS status = RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, valueName_.c_str());
    // Already absent is success, so disabling twice works.
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
  }
  // The registry wants bytes, null included: "abc" takes 8.
  const DWORD bytes = static_cast<DWORD>((command_.size() + 1) * sizeof(wchar_t));
  return RegSetKeyValueW(HKEY_CURRENT_USER, kRunKey, valueName_.c_str(), REG_SZ, command_.c_str(),
                         bytes) == ERROR_SUCCESS;
}
