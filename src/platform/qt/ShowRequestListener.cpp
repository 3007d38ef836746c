#include "platform/qt/ShowRequestListener.h"

#include <QLocalSocket>

#include "platform/posix/FlockInstanceLock.h"

namespace {

const QByteArray kRequest = "show\n";

}  // namespace

std::string ShowRequestListener::PathFor(const std::string& name) {
  return FlockInstanceLock::RuntimeDirectory() + "/" + name + ".show";
}

ShowRequestListener::ShowRequestListener(std::function<void()> onShow)
    : onShow_(std::move(onShow)) {
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  QObject::connect(&server_, &QLocalServer::newConnection, [this] { Accept(); });
}

std::unique_ptr<ShowRequestListener> ShowRequestListener::Listen(const std::string& name,
                                                                 std::function<void()> onShow) {
  const QString path = QString::fromStdString(PathFor(name));
  QLocalServer::removeServer(path);
  auto listener = std::make_unique<ShowRequestListener>(std::move(onShow));
  if (!listener->server_.listen(path)) return nullptr;
  return listener;
}

void ShowRequestListener::Accept() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
      // One short line is all a request is; anything longer is not one of ours.
      if (socket->bytesAvailable() > 64) {
        socket->abort();
        return;
      }
      if (!socket->canReadLine()) return;
      const bool show = socket->readLine() == kRequest;
      socket->disconnectFromServer();
      if (show && onShow_) onShow_();
    });
  }
}

bool ShowRequestListener::AskToShow(const std::string& name, int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(PathFor(name)));
  if (!socket.waitForConnected(timeoutMs)) return false;
  socket.write(kRequest);
  const bool sent = socket.waitForBytesWritten(timeoutMs);
  socket.disconnectFromServer();
  return sent;
}
