// A helper program as a child: its output read line by line, and no way for it to outlive us.
#include "platform/posix/ChildProcess.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

std::vector<std::string> Shell(const std::string& script) { return {"-c", script}; }

// True once the process has ended: gone, or a zombie left for whoever adopted it to reap.
bool EndsWithin(pid_t pid, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t state = text.rfind(')');
    if (text.empty() || (state != std::string::npos && text.compare(state, 3, ") Z") == 0)) {
      return true;
    }
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

TEST(ChildProcess, ReadsItsOutputLineByLine) {
  struct Case {
    const char* script;
    std::vector<std::string> lines;  // then nothing more
  } cases[] = {
      {"echo one; echo two", {"one", "two"}},
      {"printf 'crlf\\r\\nno end'", {"crlf"}},  // a last line without its end is not a line
      {"exit 3", {}},
      {"echo first; exec sleep 30", {"first"}},  // alive and silent: the wait times out
  };
  for (const Case& c : cases) {
    ChildProcess child("/bin/sh", Shell(c.script));
    for (const std::string& line : c.lines) EXPECT_EQ(child.ReadLine(5s), line) << c.script;
    EXPECT_EQ(child.ReadLine(200ms), std::nullopt) << c.script;
  }
}

TEST(ChildProcess, StopEndsItAndKillsOneThatLingers) {
  ChildProcess polite("/bin/sh", Shell("echo ready; exec sleep 30"));
  ASSERT_EQ(polite.ReadLine(5s), "ready");
  const int status = polite.Stop();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  EXPECT_EQ(polite.Stop(), status);  // once is enough

  ChildProcess stubborn("/bin/sh", Shell("trap '' TERM; echo ready; while :; do sleep 1; done"));
  ASSERT_EQ(stubborn.ReadLine(5s), "ready");
  const int killed = stubborn.Stop(100ms);
  EXPECT_TRUE(WIFSIGNALED(killed) && WTERMSIG(killed) == SIGKILL);
}

TEST(ChildProcess, EndsWhenItsParentIsKilled) {
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t parent = fork();
  ASSERT_GE(parent, 0);
  if (parent == 0) {
    // The parent that dies without a word: SIGKILL runs no destructor.
    close(report[0]);
    ChildProcess child("/bin/sleep", {"30"});
    const pid_t pid = child.Pid();
    if (write(report[1], &pid, sizeof pid) != sizeof pid) _exit(1);
    pause();
    _exit(0);
  }
  close(report[1]);
  pid_t child = 0;
  ASSERT_EQ(read(report[0], &child, sizeof child), static_cast<ssize_t>(sizeof child));
  close(report[0]);
  ASSERT_GT(child, 0);
  kill(parent, SIGKILL);
  waitpid(parent, nullptr, 0);
  EXPECT_TRUE(EndsWithin(child, 5s));
}

TEST(ChildProcess, AProgramThatCannotRunEndsAtOnce) {
  ChildProcess missing("/nonexistent/program", {});
  EXPECT_EQ(missing.ReadLine(5s), std::nullopt);
  const int status = missing.Stop();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 127);
}

}  // namespace
