#pragma once
// What the desktop program does before it makes its QApplication.
namespace QtPlatform {

// The mascot places its windows at absolute screen positions, which only the X11 platform
// allows; under Wayland it therefore runs through XWayland. It also takes Qt's own event
// dispatcher instead of GLib's, which costs a quarter less CPU per wake-up, and an idle mascot
// wakes 30 times a second; and it keeps Qt from scaling the screen-pixel pictures on dense
// screens. Settings the user made in the environment win. Without a session bus, it keeps the
// bus library from launching one.
void Prepare();

// Once the QApplication is there: gives the connection to the X server room for a whole frame,
// so that sending one never waits for the server to read the one before.
void RoomForFrames();

}  // namespace QtPlatform
