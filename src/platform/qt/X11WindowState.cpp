#include "platform/qt/X11WindowState.h"

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  if (!reply) return XCB_ATOM_NONE;
  xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

xcb_connection_t* Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

}  // namespace

void X11WindowState::SetTakesInput(QWidget& widget, bool takesInput) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return;
  const auto window = static_cast<xcb_window_t>(widget.winId());
  if (takesInput) {
    // None restores the default input shape, which follows the bounding shape (the mask).
    xcb_shape_mask(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, window, 0, 0, XCB_NONE);
  } else {
    xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT,
                         XCB_CLIP_ORDERING_UNSORTED, window, 0, 0, 0, nullptr);
  }
  xcb_flush(connection);
}

void X11WindowState::SkipTaskbar(QWidget& widget) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return;
  const auto window = static_cast<xcb_window_t>(widget.winId());
  const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
  std::vector<xcb_atom_t> atoms = {Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                   Atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
  // Appended to what is there: Qt adds its own states to the same property when it maps the
  // window, keeping the ones it finds.
  xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, state, XCB_ATOM_ATOM, 32,
                      static_cast<std::uint32_t>(atoms.size()), atoms.data());
  xcb_flush(connection);
}
