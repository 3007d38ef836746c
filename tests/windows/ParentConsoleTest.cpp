// RssMobbit.exe started from a command prompt: Windows gives a windowed program no standard
// handles, so --version and option errors reach the prompt's console only if the program attaches
// to it. The test holds a console of its own and starts the program as a prompt would.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/Version.h"

namespace {

// The program's path in the build tree, as Windows names it (Wine maps Z: to the root).
std::wstring ProgramPath() {
  std::string path = MOBBIT_EXE_PATH;
  std::replace(path.begin(), path.end(), '/', '\\');
  return L"Z:" + std::wstring(path.begin(), path.end());
}

// Everything the console's screen shows, row after row, trailing blanks kept.
std::wstring ScreenText(HANDLE screen) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(screen, &info)) return L"(no screen)";
  std::wstring text(static_cast<std::size_t>(info.dwSize.X) * info.dwSize.Y, L' ');
  DWORD read = 0;
  ReadConsoleOutputCharacterW(screen, text.data(), static_cast<DWORD>(text.size()), COORD{0, 0},
                              &read);
  text.resize(read);
  return text;
}

// Starts the program with ARGUMENTS and no standard handles, waits for it, returns its exit code.
DWORD RunWithoutHandles(const std::wstring& arguments) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;  // all three null, as for a windowed program
  PROCESS_INFORMATION process{};
  std::wstring command = L"\"" + ProgramPath() + L"\" " + arguments;
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return 0xFFFFFFFF;
  }
  WaitForSingleObject(process.hProcess, 60000);
  DWORD code = 0xFFFFFFFE;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}

TEST(ParentConsole, VersionAndOptionErrorsReachTheConsoleThatStartedTheProgram) {
  // The runner hands this process pipes, not a console; the console made here is the prompt's.
  FreeConsole();
  ASSERT_TRUE(AllocConsole());
  HANDLE screen =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(screen, INVALID_HANDLE_VALUE);

  EXPECT_EQ(RunWithoutHandles(L"--version"), 0u);
  EXPECT_EQ(RunWithoutHandles(L"--no-such-option"), 2u);
  const std::wstring text = ScreenText(screen);
  const std::string version = std::string("RssMobbit ") + kMobbitVersion;
  EXPECT_NE(text.find(std::wstring(version.begin(), version.end())), std::wstring::npos)
      << "screen: " << std::string(text.begin(), text.end());
  EXPECT_NE(text.find(L"--no-such-option"), std::wstring::npos);

  CloseHandle(screen);
  FreeConsole();
}

}  // namespace
