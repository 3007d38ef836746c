#pragma once
// Window-manager hints Qt has no API for, set on a widget's X11 window. Does nothing on other
// platforms (the offscreen one of the tests, for example).
class QWidget;

namespace X11WindowState {

// Keeps the window out of taskbars and pagers. Call after the native window exists and before
// it is first shown.
void SkipTaskbar(QWidget& widget);

}  // namespace X11WindowState
