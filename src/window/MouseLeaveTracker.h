#pragma once
// The one window that asked to hear when the mouse leaves it, for the ports that emulate the
// platform's leave tracking: one kWmMouseLeave per request, none while the window holds the
// capture (a drag keeps going outside it), and the request ends with the message.
#include <functional>

#include "window/WindowTypes.h"

class Port;

class MouseLeaveTracker {
 public:
  // Whether the mouse is still over the window, as the port sees its screen.
  using StillInside = std::function<bool(WindowHandle)>;
  MouseLeaveTracker(Port& port, StillInside stillInside);

  // The port has checked that the window lives. Asking while the mouse is already outside
  // reports the leave at once.
  void Track(WindowHandle handle);
  // The mouse moved or the capture ended: posts the leave if the tracked window lost the mouse.
  void Check();
  // The platform says the mouse left `handle`.
  void Left(WindowHandle handle);
  // The window is going: nothing is posted to it any more.
  void Forget(WindowHandle handle);

 private:
  void Report();

  Port& port_;
  StillInside stillInside_;
  WindowHandle tracked_;
};
