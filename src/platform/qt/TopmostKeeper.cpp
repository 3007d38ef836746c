/*
 * Watches the X root window for windows being mapped or reconfigured and answers with a queued
 * call to raise_. The constructor selects the events; nativeEventFilter sees them once the object
 * is installed as a filter and lets each one pass on to Qt. Without an X connection nothing is
 * selected.
 */
#include "platform/qt/TopmostKeeper.h"

#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QMetaObject>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/qt/Xcb.h"

TopmostKeeper::TopmostKeeper(std::function<void()> raise) : raise_(std::move(raise)) {
  xcb_connection_t* connection = xcb::Connection();
  if (connection == nullptr) return;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  // Added to what Qt already hears on the root: the mask is this client's, and replaced whole.
  xcb::Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
      connection, xcb_get_window_attributes(connection, root), nullptr));
  if (!attributes) return;
  const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(connection);
}

bool TopmostKeeper::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  xcb_window_t window = XCB_WINDOW_NONE;
  // The top bit only marks an event sent by another client, so it is masked off before comparing.
  switch (event->response_type & ~0x80) {
    case XCB_MAP_NOTIFY:
      window = static_cast<const xcb_map_notify_event_t*>(message)->window;
      break;
    case XCB_CONFIGURE_NOTIFY:
      window = static_cast<const xcb_configure_notify_event_t*>(message)->window;
      break;
    default:
      return false;
  }
  // Our own raises come back here too; they start nothing.
  if (pending_ || QWidget::find(static_cast<WId>(window)) != nullptr) return false;
  // Further events start nothing until the queued call has run: five windows restacked in one
  // burst cause one raise.
  pending_ = true;
  QMetaObject::invokeMethod(
      &context_,
      [this] {
        // Cleared before raising, so an event that arrives during raise_() can still queue the
        // next one.
        pending_ = false;
        raise_();
      },
      Qt::QueuedConnection);
  return false;
}
