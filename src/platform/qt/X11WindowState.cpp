/*
 * Reads and writes the X11 properties and shapes that Qt's widgets do not expose: window type,
 * protocols, state, input region, and whether a compositor runs. Without an X connection the
 * setters do nothing and the queries give false or 0. BypassesWindowManager is the shared
 * decision: it changes the type Prepare sets and whether SetKeyboardOnClick acts at all. The
 * property edits read the present list, change it and write it back whole, so entries set by
 * others survive. The setters end with a flush, because xcb otherwise keeps the requests in its
 * buffer.
 */
#include "platform/qt/X11WindowState.h"

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QByteArray>
#include <QGuiApplication>
#include <QRegion>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/Xcb.h"

namespace {

using xcb::Connection;
using xcb::Reply;

// Creates the atom when the server does not have it yet, so XCB_ATOM_NONE comes back only when the
// request fails.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Reads at most `most` atoms and drops the rest without notice, so a caller that expects a long
// list must raise the limit. A missing property, one of another type and a failed request all give
// an empty list.
std::vector<xcb_atom_t> Atoms(xcb_connection_t* connection, xcb_window_t window,
                              xcb_atom_t property, std::uint32_t most = 64) {
  auto cookie = xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, most);
  Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr));
  if (!reply) return {};
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  return std::vector<xcb_atom_t>(atoms, atoms + xcb_get_property_value_length(reply.get()) / 4);
}

// Replaces the whole list; a caller that wants to keep existing entries must read them with Atoms
// first and pass them back.
void SetAtoms(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
              const std::vector<xcb_atom_t>& atoms) {
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_ATOM, 32,
                      static_cast<std::uint32_t>(atoms.size()), atoms.data());
}

// The first window id in a property, or XCB_WINDOW_NONE when the property is missing, of another
// type or shorter than one id.
xcb_window_t WindowProperty(xcb_connection_t* connection, xcb_window_t window,
                            xcb_atom_t property) {
  auto cookie = xcb_get_property(connection, 0, window, property, XCB_ATOM_WINDOW, 0, 1);
  Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr));
  if (!reply || xcb_get_property_value_length(reply.get()) < 4) return XCB_WINDOW_NONE;
  return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

// True only when a window manager runs and its supported list lacks the "above" state. With no
// window manager the answer is false.
bool AskBypass() {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return false;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  // A window manager runs when the window the root's check names names itself (a stale
  // property of one that ended does not count); without one the X server keeps our positions.
  const xcb_atom_t check = Atom(connection, "_NET_SUPPORTING_WM_CHECK");
  const xcb_window_t child = WindowProperty(connection, root, check);
  if (child == XCB_WINDOW_NONE || WindowProperty(connection, child, check) != child) return false;
  // Every window manager that floats windows where they ask offers the "above" state; those
  // that do not (the X window managers of sway and the other wlroots compositors, weston's)
  // tile or centre each window they manage, re-centre it on every move and clear its states.
  constexpr std::uint32_t kMostSupported = 1024;
  // Supported lists can be longer than the default 64 atoms; a cut-off list could hide "above" and
  // make a capable window manager look like one to bypass.
  const std::vector<xcb_atom_t> supported =
      Atoms(connection, root, Atom(connection, "_NET_SUPPORTED"), kMostSupported);
  const xcb_atom_t above = Atom(connection, "_NET_WM_STATE_ABOVE");
  return std::find(supported.begin(), supported.end(), above) == supported.end();
}

// The screen of the display Qt connected to, from DISPLAY's ".N".
int ScreenNumber() {
  // The dot is looked for after the last colon, so dots in a host name do not count: ":0.1" gives
  // 1, ":0" gives 0 and "a.b:0.1" gives 1.
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr) return 0;
  const char* colon = std::strrchr(display, ':');
  const char* dot = colon != nullptr ? std::strchr(colon, '.') : nullptr;
  return dot != nullptr ? std::atoi(dot + 1) : 0;
}

}  // namespace

bool X11WindowState::BypassesWindowManager() {
  // Asked once per run, so windows prepared early and late agree. A window manager started or
  // replaced later does not change the answer, and neither does a connection that was missing at
  // the first call.
  static const bool bypasses = AskBypass();
  return bypasses;
}

void X11WindowState::Prepare(QWidget& widget, bool owned, bool takesFocus) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return;
  // winId() creates the native window if there is none yet, so the properties have something to be
  // set on.
  const auto window = static_cast<xcb_window_t>(widget.winId());
  // Unmanaged, the type only tells the compositor whether a window wants the keyboard when it is
  // mapped or clicked: a utility window does not (see SetKeyboardOnClick).
  const char* type = owned ? "_NET_WM_WINDOW_TYPE_DIALOG" : "_NET_WM_WINDOW_TYPE_NORMAL";
  if (BypassesWindowManager()) type = "_NET_WM_WINDOW_TYPE_UTILITY";
  SetAtoms(connection, window, Atom(connection, "_NET_WM_WINDOW_TYPE"), {Atom(connection, type)});
  const xcb_atom_t protocols = Atom(connection, "WM_PROTOCOLS");
  const xcb_atom_t sync = Atom(connection, "_NET_WM_SYNC_REQUEST");
  const xcb_atom_t takeFocus = Atom(connection, "WM_TAKE_FOCUS");
  // Only the named protocols are taken out; others in the list, such as the one for closing the
  // window, must stay or the window manager could no longer ask for them.
  std::vector<xcb_atom_t> kept = Atoms(connection, window, protocols);
  kept.erase(
      std::remove_if(kept.begin(), kept.end(),
                     [&](xcb_atom_t a) { return a == sync || (a == takeFocus && !takesFocus); }),
      kept.end());
  SetAtoms(connection, window, protocols, kept);
  // The counter belongs to the sync protocol removed above, so it goes with it.
  xcb_delete_property(connection, window, Atom(connection, "_NET_WM_SYNC_REQUEST_COUNTER"));
  xcb_flush(connection);
}

// Under a window manager the type from Prepare stands. Otherwise the type is switched between
// normal, which wants the keyboard on a click, and utility, which does not.
void X11WindowState::SetKeyboardOnClick(QWidget& widget, bool onClick) {
  if (!BypassesWindowManager()) return;
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return;
  const char* type = onClick ? "_NET_WM_WINDOW_TYPE_NORMAL" : "_NET_WM_WINDOW_TYPE_UTILITY";
  SetAtoms(connection, static_cast<xcb_window_t>(widget.winId()),
           Atom(connection, "_NET_WM_WINDOW_TYPE"), {Atom(connection, type)});
  xcb_flush(connection);
}

// Writes the state property directly. By the window manager conventions that counts before the
// window is mapped; once it is mapped, changes are requested by message, as WithdrawAttention
// does.
void X11WindowState::ApplyShowState(QWidget& widget, bool above) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return;
  const auto window = static_cast<xcb_window_t>(widget.winId());
  const xcb_atom_t property = Atom(connection, "_NET_WM_STATE");
  const xcb_atom_t aboveAtom = Atom(connection, "_NET_WM_STATE_ABOVE");
  const xcb_atom_t attention = Atom(connection, "_NET_WM_STATE_DEMANDS_ATTENTION");
  std::vector<xcb_atom_t> state = Atoms(connection, window, property);
  // "Above" is removed even when it is wanted, then added again below, so a stale one cannot stay.
  // With `above` false, a list of attention, above and skip-taskbar ends as skip-taskbar,
  // skip-pager and skip-switcher.
  state.erase(std::remove_if(state.begin(), state.end(),
                             [&](xcb_atom_t a) { return a == attention || a == aboveAtom; }),
              state.end());
  std::vector<xcb_atom_t> wanted = {Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                    Atom(connection, "_NET_WM_STATE_SKIP_PAGER"),
                                    Atom(connection, "_KDE_NET_WM_STATE_SKIP_SWITCHER")};
  if (above) wanted.push_back(aboveAtom);
  for (xcb_atom_t atom : wanted) {
    if (std::find(state.begin(), state.end(), atom) == state.end()) state.push_back(atom);
  }
  SetAtoms(connection, window, property, state);
  xcb_flush(connection);
}

// Asks the window manager to drop the attention state instead of editing the property, which the
// window manager owns while the window is mapped.
void X11WindowState::WithdrawAttention(QWidget& widget) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = static_cast<xcb_window_t>(widget.winId());
  message.type = Atom(connection, "_NET_WM_STATE");
  constexpr std::uint32_t kRemove = 0;
  constexpr std::uint32_t kFromApplication = 1;
  // Slot 0 is the action, slot 1 the state and slot 3 the source; slot 2 stays 0, as no second
  // state is changed.
  message.data.data32[0] = kRemove;
  message.data.data32[1] = Atom(connection, "_NET_WM_STATE_DEMANDS_ATTENTION");
  message.data.data32[3] = kFromApplication;
  // Sent to the root with the substructure masks, because that is where a window manager listens
  // for such requests.
  xcb_send_event(connection, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(connection);
}

// The result can be compared with the atom in a property event; 0 means no connection.
std::uint32_t X11WindowState::StateAtom() {
  xcb_connection_t* connection = Connection();
  return connection ? Atom(connection, "_NET_WM_STATE") : 0;
}

// Reads the property from the server each time, so it sees what the window manager has set since
// the last call.
bool X11WindowState::DemandsAttention(QWidget& widget) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return false;
  const std::vector<xcb_atom_t> state = Atoms(connection, static_cast<xcb_window_t>(widget.winId()),
                                              Atom(connection, "_NET_WM_STATE"));
  const xcb_atom_t attention = Atom(connection, "_NET_WM_STATE_DEMANDS_ATTENTION");
  return std::find(state.begin(), state.end(), attention) != state.end();
}

void X11WindowState::SetTakesInput(QWidget& widget, bool takesInput) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return;
  const auto window = static_cast<xcb_window_t>(widget.winId());
  if (takesInput) {
    // None restores the default input shape, which follows the bounding shape (the mask).
    xcb_shape_mask(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, window, 0, 0, XCB_NONE);
  } else {
    // Zero rectangles make an empty input region: the window stays visible, but clicks go to
    // whatever lies below it.
    xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT,
                         XCB_CLIP_ORDERING_UNSORTED, window, 0, 0, 0, nullptr);
  }
  xcb_flush(connection);
}

bool X11WindowState::IsMapNotify(const QByteArray& eventType, const void* message) {
  if (eventType != "xcb_generic_event_t" || message == nullptr) return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The top bit marks an event sent by a client and is masked off, so such a map event matches
  // too.
  return (event->response_type & ~0x80) == XCB_MAP_NOTIFY;
}

// Replaces the input region with the given rectangles, which are passed on unscaled and so must be
// in the window's own X pixels. An empty region takes no input, like SetTakesInput(false), and a
// later SetTakesInput(true) discards the shape.
void X11WindowState::SetInputShape(QWidget& widget, const QRegion& shape) {
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return;
  std::vector<xcb_rectangle_t> rects;
  rects.reserve(static_cast<std::size_t>(shape.rectCount()));
  for (const QRect& r : shape) {
    rects.push_back(xcb_rectangle_t{
        static_cast<std::int16_t>(r.x()), static_cast<std::int16_t>(r.y()),
        static_cast<std::uint16_t>(r.width()), static_cast<std::uint16_t>(r.height())});
  }
  xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED,
                       static_cast<xcb_window_t>(widget.winId()), 0, 0,
                       static_cast<std::uint32_t>(rects.size()), rects.data());
  xcb_flush(connection);
}

// Keeps the answer for three seconds to spare the server a round trip on frequent calls: after a
// query at 0 s, a call at 2.9 s gets the old answer and one at 3 s asks again. A compositor that
// starts or stops can thus go unnoticed for that long.
bool X11WindowState::Composited() {
  using Clock = std::chrono::steady_clock;
  constexpr auto kRecheck = std::chrono::seconds(3);
  static bool composited = false;
  static Clock::time_point asked;
  // Needed because the first call has no earlier time to compare with.
  static bool everAsked = false;
  xcb_connection_t* connection = Connection();
  if (connection == nullptr) return false;
  const Clock::time_point now = Clock::now();
  if (everAsked && now - asked < kRecheck) return composited;
  everAsked = true;
  asked = now;
  // A compositing manager owns a selection named after its screen for as long as it runs; on
  // screen 0 that is "_NET_WM_CM_S0".
  const std::string name = "_NET_WM_CM_S" + std::to_string(ScreenNumber());
  const xcb_atom_t selection = Atom(connection, name.c_str());
  Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
      connection, xcb_get_selection_owner(connection, selection), nullptr));
  // A failed request counts as no compositor, and that answer is kept for the three seconds as
  // well.
  composited = owner && owner->owner != XCB_WINDOW_NONE;
  return composited;
}
