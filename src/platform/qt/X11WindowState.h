#pragma once
// Window-manager hints Qt has no API for, set on a widget's X11 window. Does nothing on other
// platforms (the offscreen one of the tests, for example).
#include <cstdint>

class QByteArray;
class QRegion;
class QWidget;

namespace X11WindowState {

// Whether the program's windows bypass the window manager (override-redirect) and place and
// stack themselves: so under one that offers no "above" state, as the tiling and Wayland
// compositors' X window managers do, which place every window they manage themselves. Decided
// once, at the first window; false without an X server or a window manager.
bool BypassesWindowManager();

// After the native window exists and before it is first shown, and again whenever Qt rewrites
// the window's hints: a window of no owner is a normal window and an owned one a dialog (a
// utility window of an inactive program is hidden by KWin, and mutter lists a dialog that is not
// transient for another in the task list whatever it asks); no window offers the sync request
// protocol (a window manager that waits for the counter before it maps a window would wait for
// ever for one painted only once, before it was mapped); and one that never takes the keyboard
// does not offer to take focus either (a window manager would mark it as wanting attention).
// A window that bypasses the window manager is a utility window, which takes no keyboard.
void Prepare(QWidget& widget, bool owned, bool takesFocus);

// For a window that bypasses the window manager, which the compositor gives the keyboard when
// it is mapped or clicked if its type asks for it: the entry box asks only while the pointer is
// over it, so that a click into it gives it the keyboard and its opening takes nothing. Does
// nothing where the window manager is obeyed (the input hint says it there).
void SetKeyboardOnClick(QWidget& widget, bool onClick);

// Before every show: out of taskbars and pagers, above other windows when `above`, never asking
// for attention. Window managers drop these states when a window is withdrawn.
void ApplyShowState(QWidget& widget, bool above);

// Right after a map: a window manager that marks every window it did not activate as wanting
// attention (KWin does) hears that this one does not.
void WithdrawAttention(QWidget& widget);
bool DemandsAttention(QWidget& widget);
// The _NET_WM_STATE atom, whose changes say when to look again; 0 without an X server.
std::uint32_t StateAtom();

// Whether the window takes the mouse at all: when not, every click goes to the window below;
// when it does, wherever its shape (see SetShape) shows.
void SetTakesInput(QWidget& widget, bool takesInput);

// Whether a compositing manager draws the screen: then the alpha channel gives a window its
// outline, and a compositor may lose the pieces of a window shaped before it was mapped, so only
// the input shape should follow the picture. Asked again every few seconds.
bool Composited();

// Whether a native event Qt hands a window is the X server's word that the window is mapped.
bool IsMapNotify(const QByteArray& eventType, const void* message);

// The window takes the mouse only inside `shape` (window coordinates), whatever its outline.
void SetInputShape(QWidget& widget, const QRegion& shape);

}  // namespace X11WindowState
