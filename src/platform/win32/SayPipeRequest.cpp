/*
 * Delivers one request to the listening mascot and returns its one-line answer. Send opens the
 * pipe, waiting while it is busy, checks whose process serves it, writes the request and reads up
 * to the first newline. No listener, a failure and an answer are kept apart in the status.
 */
#include "platform/win32/SayPipeRequest.h"

#include "platform/win32/SayPipe.h"

namespace {

constexpr std::size_t kMaxAnswerBytes = 4096;

SayDelivery Failed(const std::string& why) { return {SayDelivery::Status::kFailed, why}; }

std::string ErrorText(const char* what, DWORD error) {
  return std::string(what) + " (error " + std::to_string(error) + ")";
}

// Closes its handle on every way out of Send. CreateFileW reports failure as INVALID_HANDLE_VALUE
// and CreateEventW as null, so neither is closed.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

}  // namespace

SayDelivery SayPipeRequest::Send(std::string_view request, unsigned timeoutMs) {
  const std::wstring name = SayPipe::Name();
  if (name.empty()) return Failed(ErrorText("this user's SID cannot be read", GetLastError()));
  const DWORD start = GetTickCount();
  HANDLE opened = INVALID_HANDLE_VALUE;
  for (;;) {
    // Identification only: the mascot may see who calls, not act as them.
    opened = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                         FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION,
                         nullptr);
    if (opened != INVALID_HANDLE_VALUE) break;
    const DWORD error = GetLastError();
    // No pipe of this name means nobody is listening, which gets a status of its own.
    if (error == ERROR_FILE_NOT_FOUND) return {SayDelivery::Status::kNoListener, {}};
    // Testing `waited` first keeps the remaining time above zero, which WaitNamedPipeW would take
    // as the pipe's default wait. A free pipe is not reserved, so the loop opens again and may
    // find it busy once more.
    const DWORD waited = GetTickCount() - start;
    // Another --say is being answered: wait for the pipe to be free.
    if (error != ERROR_PIPE_BUSY || waited >= timeoutMs ||
        !WaitNamedPipeW(name.c_str(), timeoutMs - waited)) {
      return Failed(ErrorText("the mascot's pipe cannot be opened", error));
    }
  }
  const Handle pipe(opened);
  ULONG server = 0;
  // Checked before anything is written, so the notice does not reach another user's process.
  if (!GetNamedPipeServerProcessId(pipe.Get(), &server) || !SayPipe::IsThisUser(server)) {
    return Failed("the program at the other end of the pipe is not this user's");
  }
  const Handle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  std::string bytes(request);
  if (SayPipe::Transfer(pipe.Get(), event.Get(), true, bytes.data(),
                        static_cast<DWORD>(bytes.size()),
                        timeoutMs) != static_cast<long>(bytes.size())) {
    return Failed(ErrorText("the notice could not be sent", GetLastError()));
  }
  std::string answer;
  char buffer[512];
  // An answer may come in parts; each read has the full `timeoutMs`.
  while (answer.find('\n') == std::string::npos && answer.size() < kMaxAnswerBytes) {
    const long got =
        SayPipe::Transfer(pipe.Get(), event.Get(), false, buffer, sizeof buffer, timeoutMs);
    if (got <= 0) break;
    answer.append(buffer, static_cast<std::size_t>(got));
  }
  const auto end = answer.find('\n');
  if (end == std::string::npos) return Failed("the mascot closed the pipe without an answer");
  // Keeps the newline and drops what follows it. Returning closes the pipe, which the listener's
  // last read waits for.
  return {SayDelivery::Status::kAnswered, answer.substr(0, end + 1)};
}
