/*
 * Runs a one-client-at-a-time pipe server on its own thread. Listen creates the pipe and the
 * object, whose constructor starts Serve; Serve waits for a client, and ServeOne checks it,
 * collects its request and sends the reply. AskTheMascot carries the question to the
 * user-interface thread and waits there for a result. The event `stop_` links the threads: the
 * destructor sets it, and the waits for a client and for an answer watch it.
 */
#include "platform/win32/SayPipeListener.h"

#include <sddl.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <future>
#include <optional>

#include "platform/win32/SayPipe.h"

std::unique_ptr<SayPipeListener> SayPipeListener::Listen(ToUi toUi, Answer answer) {
  const std::wstring name = SayPipe::Name();
  if (name.empty()) return nullptr;
  SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, FALSE};
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(
          SayPipe::OnlyThisUser().c_str(), SDDL_REVISION_1, &attributes.lpSecurityDescriptor,
          nullptr)) {
    return nullptr;
  }
  // The first instance, kept for the program's life: nobody else can take the name meanwhile.
  HANDLE pipe = CreateNamedPipeW(
      name.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
      PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 4096, 4096,
      0, &attributes);
  // The conversion allocated the descriptor; it is needed only until the pipe exists and is freed
  // whether or not that worked.
  LocalFree(attributes.lpSecurityDescriptor);
  if (pipe == INVALID_HANDLE_VALUE) return nullptr;
  return std::unique_ptr<SayPipeListener>(
      new SayPipeListener(pipe, std::move(toUi), std::move(answer)));
}

SayPipeListener::SayPipeListener(HANDLE pipe, ToUi toUi, Answer answer)
    : pipe_(pipe),
      stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      io_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      toUi_(std::move(toUi)),
      answer_(std::move(answer)) {
  // Started last, since Serve uses the handles and callbacks at once.
  thread_ = std::thread([this] { Serve(); });
}

SayPipeListener::~SayPipeListener() {
  // `stop_` is a manual-reset event, so it stays set for whichever wait comes next. The handles
  // are closed only after the join, which may last until a running Transfer meets its own
  // deadline.
  SetEvent(stop_);
  thread_.join();
  CloseHandle(pipe_);
  CloseHandle(io_);
  CloseHandle(stop_);
}

void SayPipeListener::Serve() {
  for (;;) {
    OVERLAPPED overlapped{};
    overlapped.hEvent = io_;
    ResetEvent(io_);
    // A client may connect before this call, which then fails with ERROR_PIPE_CONNECTED; both
    // outcomes become one state.
    DWORD state = ConnectNamedPipe(pipe_, &overlapped) ? ERROR_PIPE_CONNECTED : GetLastError();
    if (state == ERROR_IO_PENDING) {
      const HANDLE waits[] = {stop_, io_};
      // `stop_` comes first because the lowest signalled index is reported, so ending wins over a
      // new client.
      if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0) {
        CancelIo(pipe_);
        DWORD unused = 0;
        // `overlapped` is on this stack, so the cancelled wait must be finished before returning.
        GetOverlappedResult(pipe_, &overlapped, &unused, TRUE);
        return;
      }
      DWORD unused = 0;
      state = GetOverlappedResult(pipe_, &overlapped, &unused, FALSE) ? ERROR_PIPE_CONNECTED
                                                                      : GetLastError();
    }
    if (state == ERROR_PIPE_CONNECTED) ServeOne();
    // There is a single instance, which can take the next client only after being disconnected.
    DisconnectNamedPipe(pipe_);
    // A pipe that keeps failing must not spin.
    if (state != ERROR_PIPE_CONNECTED && state != ERROR_NO_DATA) Sleep(100);
    if (WaitForSingleObject(stop_, 0) == WAIT_OBJECT_0) return;
  }
}

void SayPipeListener::ServeOne() {
  // The pipe's security lets only this user in; a process of another user given a handle
  // some other way is not heard either.
  ULONG client = 0;
  if (!GetNamedPipeClientProcessId(pipe_, &client) || !SayPipe::IsThisUser(client)) return;
  std::string received;
  std::optional<SayFields> fields;
  char buffer[1024];
  // The whole request within the time, however it is cut up.
  const DWORD start = GetTickCount();
  while (!(fields = SayWire::Decode(received))) {
    // Each read gets only what is left of the limit: after 1500 ms, 500 remain of 2000.
    const DWORD waited = GetTickCount() - start;
    if (waited >= kReadTimeoutMs) return;
    // Compares only as many bytes as have come, so a wrong start is dropped early while a short
    // one may still grow. Nothing received yet passes as well.
    const std::size_t head = std::min(received.size(), SayWire::kVerb.size());
    if (received.size() > SayWire::kMaxRequestBytes ||
        !SayWire::kVerb.starts_with(std::string_view(received).substr(0, head))) {
      return;
    }
    const long got =
        SayPipe::Transfer(pipe_, io_, false, buffer, sizeof buffer, kReadTimeoutMs - waited);
    if (got <= 0) return;
    received.append(buffer, static_cast<std::size_t>(got));
  }
  std::string answer = SayWire::Answer(AskTheMascot(*fields));
  if (SayPipe::Transfer(pipe_, io_, true, answer.data(), static_cast<DWORD>(answer.size()),
                        kReadTimeoutMs) < 0) {
    return;
  }
  // Disconnecting drops what the client has not read yet: wait until it has closed its end.
  SayPipe::Transfer(pipe_, io_, false, buffer, 1, kReadTimeoutMs);
}

std::string SayPipeListener::AskTheMascot(const SayFields& fields) {
  // Shared with the task, which may run after this function has given up waiting; the fields and
  // the callback are copied into it for the same reason.
  auto reply = std::make_shared<std::promise<std::string>>();
  std::future<std::string> answered = reply->get_future();
  toUi_([reply, fields, answer = answer_] {
    try {
      reply->set_value(answer(fields));
    } catch (const std::exception& failure) {
      reply->set_value(std::string("the mascot failed: ") + failure.what());
    }
  });
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerTimeoutMs);
  // Waits in slices of 50 ms so that `stop_` is noticed. The destructor would otherwise sit in its
  // join until the deadline.
  while (answered.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
    if (WaitForSingleObject(stop_, 0) == WAIT_OBJECT_0) return "the mascot is ending";
    if (std::chrono::steady_clock::now() > deadline) return "the mascot did not answer in time";
  }
  return answered.get();
}
