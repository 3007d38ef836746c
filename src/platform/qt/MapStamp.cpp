#include "platform/qt/MapStamp.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <cstring>

#include "platform/qt/Xcb.h"

namespace {

constexpr char kStampProperty[] = "_RSSMOBBIT_MAP_STAMP";

}  // namespace

MapStamp::MapStamp(std::function<void()> stamped) : stamped_(std::move(stamped)) {
  xcb_connection_t* connection = xcb::Connection();
  if (connection == nullptr) return;
  auto cookie = xcb_intern_atom(
      connection, 0, static_cast<std::uint16_t>(std::strlen(kStampProperty)), kStampProperty);
  xcb::Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
  if (!reply) return;
  // Qt's own window, so that Qt hears of the change and takes its time in as the last it saw.
  clock_ = std::make_unique<QWindow>();
  clock_->create();
  window_ = static_cast<std::uint32_t>(clock_->winId());
  atom_ = reply->atom;
  QCoreApplication::instance()->installNativeEventFilter(this);
}

MapStamp::~MapStamp() {
  if (atom_ != 0 && QCoreApplication::instance() != nullptr) {
    QCoreApplication::instance()->removeNativeEventFilter(this);
  }
}

void MapStamp::Ask() {
  if (asked_) return;
  asked_ = true;
  xcb_connection_t* connection = xcb::Connection();
  if (connection == nullptr || atom_ == 0) {
    Answered();
    return;
  }
  // Appending nothing changes nothing but still tells every listener, with the server's time.
  xcb_change_property(connection, XCB_PROP_MODE_APPEND, window_, atom_, XCB_ATOM_INTEGER, 32, 0,
                      nullptr);
  xcb_flush(connection);
}

bool MapStamp::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (!asked_ || eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY) return false;
  const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
  if (change->window == window_ && change->atom == atom_) Answered();
  return false;
}

void MapStamp::Answered() {
  // Queued: Qt handles the event after its filters, and only then knows the new time.
  QMetaObject::invokeMethod(
      &context_,
      [this] {
        asked_ = false;
        stamped_();
      },
      Qt::QueuedConnection);
}
