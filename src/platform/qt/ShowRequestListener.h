#pragma once
// How a second start reaches the running mascot on a desktop without a tray: the copy that holds
// the instance lock listens on a local socket in the runtime folder; a second copy asks it to
// show itself there before it ends, so a hidden mascot is never stranded. `rssmobbit --say`
// hands its notice over the same socket (SayWire) and reads the answer. Only this user's
// programs are heard: the socket is the user's alone and each peer's credentials are checked.
#include <QLocalServer>
#include <QLocalSocket>
#include <functional>
#include <memory>
#include <string>

#include "text/SayWire.h"

class ShowRequestListener {
 public:
  // The socket's path for a name, beside the instance lock.
  static std::string PathFor(const std::string& name);
  // Only for the holder of the instance lock: a socket left by a copy that died is replaced.
  // Null when the socket cannot be made.
  static std::unique_ptr<ShowRequestListener> Listen(const std::string& name,
                                                     std::function<void()> onShow);
  // Said notices are answered by `onSay`: empty when taken, else why not. Without it they are
  // refused.
  void SetOnSay(std::function<std::string(const SayFields&)> onSay) { onSay_ = std::move(onSay); }
  // The second copy's request; false when no copy listens or it does not answer in time.
  static bool AskToShow(const std::string& name, int timeoutMs = 2000);

  explicit ShowRequestListener(std::function<void()> onShow);

 private:
  void Accept();
  // What has come on `socket` so far; the request is handled once it is whole.
  void Read(QLocalSocket* socket, QByteArray& received);

  QLocalServer server_;
  std::function<void()> onShow_;
  std::function<std::string(const SayFields&)> onSay_;
};
