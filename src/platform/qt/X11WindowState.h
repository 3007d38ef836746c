#pragma once
// Window-manager hints Qt has no API for, set on a widget's X11 window. Does nothing on other
// platforms (the offscreen one of the tests, for example).
class QWidget;

namespace X11WindowState {

// Keeps the window out of taskbars and pagers. Call after the native window exists and before
// it is first shown.
void SkipTaskbar(QWidget& widget);

// Whether the window takes the mouse at all: when not, every click goes to the window below;
// when it does, wherever its shape (the widget's mask) shows. Qt's own switch for this leaves a
// fixed rectangle behind when turned off again, so the input shape is set here directly.
void SetTakesInput(QWidget& widget, bool takesInput);

}  // namespace X11WindowState
