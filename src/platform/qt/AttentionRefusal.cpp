#include "platform/qt/AttentionRefusal.h"

#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QWidget>
#include <cstring>
#include <memory>

#include "platform/qt/X11WindowState.h"

AttentionRefusal::AttentionRefusal() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (connection == nullptr) return;
  const char* name = "_NET_WM_STATE";
  auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
  if (reply) stateAtom_ = reply->atom;
}

bool AttentionRefusal::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (stateAtom_ == 0 || eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY) return false;
  const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
  if (change->atom != stateAtom_ || change->state != XCB_PROPERTY_NEW_VALUE) return false;
  if (QWidget* widget = QWidget::find(static_cast<WId>(change->window))) {
    if (X11WindowState::DemandsAttention(*widget)) X11WindowState::WithdrawAttention(*widget);
  }
  return false;
}
