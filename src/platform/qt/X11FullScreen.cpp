/*
 * Decides whether another program's active full-screen window covers a point. ActiveCovers narrows
 * the question step by step: the active window named on the root, its state atoms, then its
 * rectangle on the root. Each X request waits for its reply, and an absent reply gives false, so a
 * window that vanishes between two requests simply does not count.
 */
#include "platform/qt/X11FullScreen.h"

#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QWindow>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/qt/Xcb.h"

namespace {

using xcb::Reply;

// Gives XCB_ATOM_NONE both when the name is unknown to the server and when the request fails.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  // Only existing atoms: a window manager that never made them has no full-screen windows.
  auto cookie = xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name);
  Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The atoms (or windows) a property holds; empty when it has none.
Reply<xcb_get_property_reply_t> Property(xcb_connection_t* connection, xcb_window_t window,
                                         xcb_atom_t property, xcb_atom_t type) {
  // The length is counted in 4-byte units, so up to 64 atoms or windows are read. A property of
  // another type comes back without a value.
  auto cookie = xcb_get_property(connection, 0, window, property, type, 0, 64);
  return Reply<xcb_get_property_reply_t>(xcb_get_property_reply(connection, cookie, nullptr));
}

bool IsOurs(xcb_window_t window) {
  for (const QWindow* ours : QGuiApplication::allWindows()) {
    // The handle is checked first because winId() would create the native window of a QWindow that
    // has none.
    if (ours->handle() != nullptr && static_cast<xcb_window_t>(ours->winId()) == window) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool X11FullScreen::ActiveCovers(int x, int y, double scale) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (connection == nullptr) return false;
  const xcb_setup_t* setup = xcb_get_setup(connection);
  const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;

  // Atoms live as long as the server; one not made yet is asked for again next time.
  static xcb_atom_t activeAtom = XCB_ATOM_NONE;
  static xcb_atom_t stateAtom = XCB_ATOM_NONE;
  static xcb_atom_t fullScreenAtom = XCB_ATOM_NONE;
  if (activeAtom == XCB_ATOM_NONE) activeAtom = Atom(connection, "_NET_ACTIVE_WINDOW");
  if (stateAtom == XCB_ATOM_NONE) stateAtom = Atom(connection, "_NET_WM_STATE");
  if (fullScreenAtom == XCB_ATOM_NONE)
    fullScreenAtom = Atom(connection, "_NET_WM_STATE_FULLSCREEN");
  if (activeAtom == XCB_ATOM_NONE || stateAtom == XCB_ATOM_NONE ||
      fullScreenAtom == XCB_ATOM_NONE) {
    return false;
  }

  const auto active = Property(connection, root, activeAtom, XCB_ATOM_WINDOW);
  // The length is in bytes, and one window id takes 4; anything shorter cannot be read as one.
  if (!active || xcb_get_property_value_length(active.get()) < 4) return false;
  const xcb_window_t window = *static_cast<xcb_window_t*>(xcb_get_property_value(active.get()));
  if (window == xcb_window_t{XCB_WINDOW_NONE} || IsOurs(window)) return false;

  const auto state = Property(connection, window, stateAtom, XCB_ATOM_ATOM);
  if (!state) return false;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(state.get()));
  // Twelve bytes, for example, are three atoms; a window without the property gives none and so is
  // not full-screen.
  const int count = xcb_get_property_value_length(state.get()) / 4;
  bool fullScreen = false;
  for (int i = 0; i < count; ++i) fullScreen = fullScreen || atoms[i] == fullScreenAtom;
  if (!fullScreen) return false;

  // Where it is: its size, and its origin on the root window (the frame may sit in between).
  Reply<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
  Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
      connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr));
  if (!geometry || !origin) return false;
  const long px = std::lround(x * scale);
  const long py = std::lround(y * scale);
  // The right and bottom edges are exclusive: a window at 0 that is 1920 wide covers px 1919 but
  // not 1920.
  return px >= origin->dst_x && px < origin->dst_x + geometry->width && py >= origin->dst_y &&
         py < origin->dst_y + geometry->height;
}
