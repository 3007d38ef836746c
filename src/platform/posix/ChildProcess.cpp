/*
 * Starts a helper by fork and exec with its output on a pipe, hands that output out line by line,
 * and reaps the process. Bytes past a returned line wait in pending_ for the next ReadLine;
 * output_ becomes -1 once the pipe ends. Stop keeps the wait status in status_, and the destructor
 * calls it before closing the pipe.
 */
#include "platform/posix/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>

namespace {

// Takes errno as it stands, so it must be built before cleanup calls can change it.
std::system_error Failure(const std::string& what) {
  return std::system_error(errno, std::generic_category(), what);
}

}  // namespace

ChildProcess::ChildProcess(const std::filesystem::path& program,
                           const std::vector<std::string>& args) {
  // Everything the child needs is made before fork: after it only async-signal-safe calls run.
  std::vector<std::string> line{program.string()};
  line.insert(line.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into the strings of line, so line must not change after this loop.
  for (std::string& arg : line) argv.push_back(arg.data());
  argv.push_back(nullptr);
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) throw Failure("pipe");
  const int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (input < 0) {
    const auto error = Failure("/dev/null");
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    throw error;
  }
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    // The kernel ends the child when we die, even by SIGKILL; a parent gone before the request
    // took effect is caught by the second test.
    if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent) _exit(127);
    // A signal mask survives fork and exec; with SIGTERM left blocked, the child would not notice
    // Stop asking it to end.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // dup2 copies do not carry the close-on-exec flag, so the helper keeps these two while the
    // original descriptors close at execv.
    if (dup2(input, STDIN_FILENO) < 0 || dup2(pipeEnds[1], STDOUT_FILENO) < 0) _exit(127);
    execv(argv[0], argv.data());
    _exit(127);
  }
  const int forkError = errno;
  close(input);
  // While the parent held a write end, reading would never meet the end of the output.
  close(pipeEnds[1]);
  if (pid_ < 0) {
    close(pipeEnds[0]);
    throw std::system_error(forkError, std::generic_category(), "fork");
  }
  output_ = pipeEnds[0];
}

ChildProcess::~ChildProcess() {
  Stop();
  if (output_ >= 0) close(output_);
}

std::optional<std::string> ChildProcess::ReadLine(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    const std::size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      std::string result = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      if (!result.empty() && result.back() == '\r') result.pop_back();
      return result;
    }
    if (output_ < 0) return std::nullopt;
    // Worked out anew each round, so interruptions and partial lines do not stretch the timeout.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd watch{output_, POLLIN, 0};
    const int ready = poll(&watch, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return std::nullopt;
    char buffer[512];
    const ssize_t got = read(output_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      close(output_);
      output_ = -1;
      continue;  // a last line without a line end is not a line
    }
    pending_.append(buffer, static_cast<std::size_t>(got));
  }
}

int ChildProcess::Stop(std::chrono::milliseconds grace) {
  // Once reaped, the pid may belong to another process, so it must not be signalled again.
  if (status_) return *status_;
  if (pid_ <= 0) return -1;
  kill(pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + grace;
  int status = 0;
  while (true) {
    const pid_t ended = waitpid(pid_, &status, WNOHANG);
    if (ended == pid_ || (ended < 0 && errno != EINTR)) break;
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid_, SIGKILL);
      // SIGKILL cannot be caught or ignored, so this wait has no time limit; it is only repeated
      // when a signal interrupts it.
      while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  status_ = status;
  return status;
}
