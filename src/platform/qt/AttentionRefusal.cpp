/*
 * Watches X events for a new value of the window state property and, when the window is one of
 * this program's widgets and demands attention, withdraws that. Every path returns false, so Qt
 * still handles the event.
 */
#include "platform/qt/AttentionRefusal.h"

#include <xcb/xcb.h>

#include <QWidget>

#include "platform/qt/X11WindowState.h"

AttentionRefusal::AttentionRefusal() : stateAtom_(X11WindowState::StateAtom()) {}

bool AttentionRefusal::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (stateAtom_ == 0 || eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The top bit only marks events sent by another client.
  if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY) return false;
  const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
  if (change->atom != stateAtom_ || change->state != XCB_PROPERTY_NEW_VALUE) return false;
  if (QWidget* widget = QWidget::find(static_cast<WId>(change->window))) {
    if (X11WindowState::DemandsAttention(*widget)) X11WindowState::WithdrawAttention(*widget);
  }
  return false;
}
