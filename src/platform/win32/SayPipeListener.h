#pragma once
// The mascot's end of the said-notice pipe (SayPipe): a thread waits for `RssMobbit.exe --say`,
// reads its request (SayWire), has the user-interface thread answer it and writes the answer
// back. A client that is not this user's, or sends what is not a request, is dropped unanswered.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "text/SayWire.h"

class SayPipeListener {
 public:
  // Runs on the user-interface thread: empty when the notice was taken, else why not.
  using Answer = std::function<std::string(const SayFields&)>;
  // Hands a task to the user-interface thread (Port::PostTask).
  using ToUi = std::function<void(std::function<void()>)>;
  static constexpr DWORD kReadTimeoutMs = 2000;
  static constexpr DWORD kAnswerTimeoutMs = 4000;

  // Null when the pipe cannot be made, as when a copy of this user's already has it.
  static std::unique_ptr<SayPipeListener> Listen(ToUi toUi, Answer answer);
  // Stops the thread; a request in hand is answered "the mascot is ending".
  ~SayPipeListener();
  SayPipeListener(const SayPipeListener&) = delete;
  SayPipeListener& operator=(const SayPipeListener&) = delete;

 private:
  SayPipeListener(HANDLE pipe, ToUi toUi, Answer answer);
  void Serve();
  void ServeOne();
  std::string AskTheMascot(const SayFields& fields);

  HANDLE pipe_;
  HANDLE stop_;
  HANDLE io_;
  ToUi toUi_;
  Answer answer_;
  std::thread thread_;
};
