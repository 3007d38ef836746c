#include "platform/win32/ParentConsole.h"

#include <iostream>

namespace {

// A handle given by the starter (a redirection to a file or a pipe) is already where the output
// belongs.
bool Given(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

ParentConsole::ParentConsole() {
  const bool output = Given(STD_OUTPUT_HANDLE);
  const bool error = Given(STD_ERROR_HANDLE);
  if (output && error) return;
  // Started from Explorer or a shortcut there is no parent console, and nothing is to be shown.
  // ERROR_ACCESS_DENIED says a console is attached already (Wine hands one on): use that one.
  if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED) return;
  // The C runtime's own streams cannot be pointed at a console opened after start on every
  // runtime (an unopened stdout cannot be reopened under Wine), so the C++ streams write to it.
  console_ = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (console_ == INVALID_HANDLE_VALUE) return;
  if (!output) {
    out_ = std::make_unique<ConsoleStreamBuf>(console_);
    oldOut_ = std::cout.rdbuf(out_.get());
  }
  if (!error) {
    err_ = std::make_unique<ConsoleStreamBuf>(console_);
    oldErr_ = std::cerr.rdbuf(err_.get());
  }
}

ParentConsole::~ParentConsole() {
  if (out_) {
    std::cout.flush();
    std::cout.rdbuf(oldOut_);
  }
  if (err_) {
    std::cerr.flush();
    std::cerr.rdbuf(oldErr_);
  }
  out_.reset();
  err_.reset();
  if (console_ != INVALID_HANDLE_VALUE) CloseHandle(console_);
}
