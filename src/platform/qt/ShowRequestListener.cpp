/*
 * Serves and sends small requests over a local socket whose path both sides derive with PathFor.
 * Listen clears the path and starts the server; Accept then gives each admitted connection its own
 * buffer, and Read gathers bytes there until they form a show request or a decodable notice.
 * AskToShow is the blocking client side and needs no event loop.
 */
#include "platform/qt/ShowRequestListener.h"

#include <memory>
#include <optional>
#include <string_view>

#include "platform/posix/FlockInstanceLock.h"
#include "platform/posix/LocalPeer.h"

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
  // A socket file left at the path would make listen() fail.
  QLocalServer::removeServer(path);
  auto listener = std::make_unique<ShowRequestListener>(std::move(onShow));
  if (!listener->server_.listen(path)) return nullptr;
  return listener;
}

void ShowRequestListener::Accept() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // The socket's mode keeps other users out; a peer running as another user (root's programs
    // pass the mode) is not heard either.
    if (!LocalPeer::IsSameUser(static_cast<int>(socket->socketDescriptor()))) {
      socket->abort();
      continue;
    }
    // The lambda shares ownership of the buffer, so it lasts as long as the connection does and
    // partial requests from two peers never mix.
    auto received = std::make_shared<QByteArray>();
    QObject::connect(socket, &QLocalSocket::readyRead, socket,
                     [this, socket, received] { Read(socket, *received); });
  }
}

void ShowRequestListener::Read(QLocalSocket* socket, QByteArray& received) {
  received += socket->readAll();
  const std::string_view bytes(received.constData(), static_cast<std::size_t>(received.size()));
  if (bytes.starts_with(std::string_view(kRequest.constData(), kRequest.size()))) {
    socket->disconnectFromServer();
    if (onShow_) onShow_();
    return;
  }
  // Both tests accept an unfinished request: "sh" is a start of "show\n", so Read waits for more.
  // For a notice only as many bytes as the verb has are compared, since its content follows.
  const bool maySay = SayWire::kVerb.starts_with(bytes.substr(0, SayWire::kVerb.size()));
  const bool mayShow = std::string_view(kRequest.constData(), kRequest.size()).starts_with(bytes);
  // Anything else, or a request that never ends, is not one of ours.
  if ((!maySay && !mayShow) || bytes.size() > SayWire::kMaxRequestBytes) {
    socket->abort();
    return;
  }
  const std::optional<SayFields> fields = SayWire::Decode(bytes);
  // Not decodable yet: the buffer stays, and the next readyRead tries again with more bytes.
  if (!fields) return;
  const std::string refusal = onSay_ ? onSay_(*fields) : "this mascot takes no notices now";
  socket->write(QByteArray::fromStdString(SayWire::Answer(refusal)));
  socket->disconnectFromServer();
}

bool ShowRequestListener::AskToShow(const std::string& name, int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(PathFor(name)));
  if (!socket.waitForConnected(timeoutMs)) return false;
  socket.write(kRequest);
  // Each wait has its own limit, so the default of 2000 ms can block for up to about 4 seconds.
  // True means the bytes were written, not that the mascot has shown itself.
  const bool sent = socket.waitForBytesWritten(timeoutMs);
  socket.disconnectFromServer();
  return sent;
}
