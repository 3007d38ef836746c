#pragma once
// A helper program run as a child process, its standard output piped to us. It ends with this
// object (asked with SIGTERM, killed if it lingers) and, through the kernel, when this process
// dies first, so no child outlives the program that started it.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class ChildProcess {
 public:
  // Starts `program` with `args` (without the program itself), standard input from /dev/null
  // and standard error shared with ours. Throws std::system_error when it cannot start.
  ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& args);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The next line of its standard output without the line end; nullopt when its output ended
  // or no whole line came within `timeout`.
  std::optional<std::string> ReadLine(std::chrono::milliseconds timeout);
  // Asks it to end (SIGTERM), waits up to `grace`, then kills it; returns its wait status.
  // Idempotent: later calls return the first status.
  int Stop(std::chrono::milliseconds grace = std::chrono::seconds(3));
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  std::string pending_;  // read but not yet returned as a line
  std::optional<int> status_;
};
