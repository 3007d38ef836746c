/*
 * Sends a request over a Unix stream socket and reads back one line, turning each outcome into a
 * SayDelivery. Send checks the socket file, connects, checks the peer's user, and only then writes
 * and reads. One deadline, set after connecting, is shared by both loops through Await, so time
 * spent sending leaves less for the answer.
 */
#include "platform/posix/LocalRequest.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/posix/LocalPeer.h"

namespace {

constexpr std::size_t kMaxAnswerBytes = 4096;

class ClientSocket {
 public:
  explicit ClientSocket(int fd) : fd_(fd) {}
  ~ClientSocket() {
    if (fd_ >= 0) close(fd_);
  }
  ClientSocket(const ClientSocket&) = delete;
  ClientSocket& operator=(const ClientSocket&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

using Steady = std::chrono::steady_clock;

// Waits for `events` on `fd` until `deadline`; false when the time is over.
bool Await(int fd, short events, Steady::time_point deadline) {
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now()).count();
    // The cast drops fractions, so under 1 ms left counts as over. A negative timeout would make
    // poll wait without end.
    if (left <= 0) return false;
    pollfd one{fd, events, 0};
    const int ready = poll(&one, 1, static_cast<int>(left));
    // Also true for POLLERR or POLLHUP alone; the send or recv that follows then reports the error
    // or the end.
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
  }
}

SayDelivery Failed(const std::string& what) { return {SayDelivery::Status::kFailed, what}; }

}  // namespace

SayDelivery LocalRequest::Send(const std::string& path, std::string_view request, int timeoutMs) {
  const std::string problem = LocalPeer::SocketProblem(path);
  if (problem == "missing") return {SayDelivery::Status::kNoListener, {}};
  if (!problem.empty()) return Failed(problem);

  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Equality is refused too, as the copy below includes the terminating zero.
  if (path.size() >= sizeof address.sun_path) return Failed(path + ": the path is too long");
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const ClientSocket client(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (client.Get() < 0) return Failed(std::string("socket: ") + std::strerror(errno));
  if (connect(client.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    // The file passed the check above, but its listener has ended or the file has gone since.
    if (errno == ECONNREFUSED || errno == ENOENT) return {SayDelivery::Status::kNoListener, {}};
    return Failed(path + ": " + std::strerror(errno));
  }
  if (!LocalPeer::IsSameUser(client.Get())) {
    return Failed(path + ": the program listening there is not this user's");
  }

  const auto deadline = Steady::now() + std::chrono::milliseconds(timeoutMs);
  while (!request.empty()) {
    if (!Await(client.Get(), POLLOUT, deadline)) return Failed("no answer in time");
    // MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of a SIGPIPE that would by
    // default end the program.
    const ssize_t sent = ::send(client.Get(), request.data(), request.size(), MSG_NOSIGNAL);
    if (sent < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return Failed(std::string("sending: ") + std::strerror(errno));
    }
    request.remove_prefix(static_cast<std::size_t>(sent));
  }

  std::string answer;
  char buffer[512];
  // The size is tested before each read, so 4095 bytes held may still grow by 512 to 4607.
  while (answer.find('\n') == std::string::npos && answer.size() < kMaxAnswerBytes) {
    if (!Await(client.Get(), POLLIN, deadline)) return Failed("no answer in time");
    const ssize_t got = ::recv(client.Get(), buffer, sizeof buffer, 0);
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return Failed(std::string("reading the answer: ") + std::strerror(errno));
    }
    if (got == 0) break;
    answer.append(buffer, static_cast<std::size_t>(got));
  }
  const auto end = answer.find('\n');
  if (end == std::string::npos)
    return Failed("the listener closed the connection without an answer");
  // Keeps the newline and drops what came after it: "ok\nxx" gives "ok\n".
  return {SayDelivery::Status::kAnswered, answer.substr(0, end + 1)};
}
