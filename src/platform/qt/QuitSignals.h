#pragma once
// Turns SIGTERM, SIGINT and SIGHUP (a logout, a shutdown, Ctrl+C, a closed terminal) into a call
// on the event loop, so the program ends the ordinary way and writes what it must. The handler
// only writes a byte to a pipe; the loop reads it and calls back.
#include <QSocketNotifier>
#include <functional>
#include <memory>

class QuitSignals {
 public:
  // Installs the handlers; they are restored to the default when the object goes. One at a time.
  explicit QuitSignals(std::function<void(int signal)> onSignal);
  ~QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

 private:
  void Drain();

  std::function<void(int)> onSignal_;
  int pipe_[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> notifier_;
};
