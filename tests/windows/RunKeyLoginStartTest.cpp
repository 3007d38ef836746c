// Start at login on Windows: the value under the user's Run key appears, holds the command and
// disappears. Uses a value name of its own so that a real entry is never touched.
#include "platform/win32/RunKeyLoginStart.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

namespace {

constexpr const wchar_t* kName = L"RssMobbitLoginStartTest";

std::wstring StoredCommand() {
  DWORD bytes = 0;
  if (RegGetValueW(HKEY_CURRENT_USER, RunKeyLoginStart::kRunKey, kName, RRF_RT_REG_SZ, nullptr,
                   nullptr, &bytes) != ERROR_SUCCESS) {
    return L"(none)";
  }
  std::vector<wchar_t> text(bytes / sizeof(wchar_t) + 1);
  RegGetValueW(HKEY_CURRENT_USER, RunKeyLoginStart::kRunKey, kName, RRF_RT_REG_SZ, nullptr,
               text.data(), &bytes);
  return text.data();
}

TEST(RunKeyLoginStart, TurnsOnAndOffThroughTheRunKey) {
  const std::wstring command = LR"("C:\Program Files\RssMobbit\RssMobbit.exe")";
  RunKeyLoginStart login(kName, command);
  ASSERT_TRUE(login.SetEnabled(false));
  EXPECT_FALSE(login.IsEnabled());
  EXPECT_TRUE(login.SetEnabled(false));  // nothing to remove is not a failure

  ASSERT_TRUE(login.SetEnabled(true));
  EXPECT_TRUE(login.IsEnabled());
  EXPECT_EQ(StoredCommand(), command);

  ASSERT_TRUE(login.SetEnabled(false));
  EXPECT_FALSE(login.IsEnabled());
  EXPECT_EQ(StoredCommand(), L"(none)");
}

TEST(RunKeyLoginStart, TheCommandNamesThisProgramAndItsSettingsByFullPath) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  wchar_t here[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, here);
  std::wstring folder = here;
  if (folder.back() != L'\\') folder += L'\\';
  EXPECT_EQ(RunKeyLoginStart::CommandForThisProgram(L"RssMobbit.init"),
            L"\"" + std::wstring(self) + L"\" --settings \"" + folder + L"RssMobbit.init\"");
  EXPECT_EQ(RunKeyLoginStart::CommandForThisProgram(L""), L"\"" + std::wstring(self) + L"\"");
}

}  // namespace
