#pragma once
// How a second start reaches the running mascot on a desktop without a tray: the copy that holds
// the instance lock listens on a local socket in the runtime folder; a second copy asks it to
// show itself there before it ends, so a hidden mascot is never stranded.
#include <QLocalServer>
#include <functional>
#include <memory>
#include <string>

class ShowRequestListener {
 public:
  // The socket's path for a name, beside the instance lock.
  static std::string PathFor(const std::string& name);
  // Only for the holder of the instance lock: a socket left by a copy that died is replaced.
  // Null when the socket cannot be made.
  static std::unique_ptr<ShowRequestListener> Listen(const std::string& name,
                                                     std::function<void()> onShow);
  // The second copy's request; false when no copy listens or it does not answer in time.
  static bool AskToShow(const std::string& name, int timeoutMs = 2000);

  explicit ShowRequestListener(std::function<void()> onShow);

 private:
  void Accept();

  QLocalServer server_;
  std::function<void()> onShow_;
};
