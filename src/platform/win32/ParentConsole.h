#pragma once
// Windows gives a windowed program no standard handles, so what it prints is lost even when a
// command prompt started it. While this object lives, std::cout and std::cerr write to the console
// of the program's starter, if it has one, as a console program's would: `RssMobbit.exe --help`
// prints in the prompt. A stream the starter redirected to a file or a pipe is left as it is.
#include <windows.h>

#include <memory>
#include <streambuf>

#include "platform/win32/ConsoleStreamBuf.h"

class ParentConsole {
 public:
  ParentConsole();
  ~ParentConsole();
  ParentConsole(const ParentConsole&) = delete;
  ParentConsole& operator=(const ParentConsole&) = delete;

 private:
  HANDLE console_ = INVALID_HANDLE_VALUE;
  std::unique_ptr<ConsoleStreamBuf> out_;
  std::unique_ptr<ConsoleStreamBuf> err_;
  std::streambuf* oldOut_ = nullptr;
  std::streambuf* oldErr_ = nullptr;
};
