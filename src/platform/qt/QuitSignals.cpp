/*
 * Carries a signal's number as one byte from OnSignal through a pipe to Drain, which calls back
 * from the event loop. The handler can reach only the file-wide writeEnd, so one object is served
 * at a time.
 */
#include "platform/qt/QuitSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The write end for the handler; only async-signal-safe calls touch it.
volatile std::sig_atomic_t writeEnd = -1;

void OnSignal(int signal) {
  // The interrupted code may be about to read errno, which write() can change.
  const int saved = errno;
  const auto byte = static_cast<unsigned char>(signal);
  // A full pipe already holds a request to end; losing this one changes nothing.
  [[maybe_unused]] const ssize_t written = write(writeEnd, &byte, 1);
  errno = saved;
}

}  // namespace

QuitSignals::QuitSignals(std::function<void(int)> onSignal) : onSignal_(std::move(onSignal)) {
  // Non-blocking at both ends: a full pipe cannot hang the handler, and an empty one ends Drain's
  // loop.
  if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::runtime_error(std::string("cannot make the signal pipe: ") + std::strerror(errno));
  }
  writeEnd = pipe_[1];
  notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Drain(); });
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : kSignals) sigaction(signal, &action, nullptr);
}

QuitSignals::~QuitSignals() {
  // The defaults come back before the pipe closes, so OnSignal cannot write to a closed
  // descriptor.
  for (int signal : kSignals) std::signal(signal, SIG_DFL);
  writeEnd = -1;
  notifier_.reset();
  close(pipe_[0]);
  close(pipe_[1]);
}

void QuitSignals::Drain() {
  unsigned char byte = 0;
  while (read(pipe_[0], &byte, 1) == 1) {
    if (onSignal_) onSignal_(byte);
  }
}
