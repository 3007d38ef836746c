#pragma once
// Whether another program owns the screen: the window the window manager holds active is
// full-screen (_NET_WM_STATE_FULLSCREEN), is none of this program's windows and covers the
// given point. False on other platforms and when the window manager says nothing of it.
namespace X11FullScreen {

// The point in Qt's screen coordinates; `scale` is that screen's device-pixel ratio.
bool ActiveCovers(int x, int y, double scale);

}  // namespace X11FullScreen
