#pragma once
// What the desktop program does before it makes its QApplication.
namespace QtPlatform {

// The mascot places its windows at absolute screen positions, which only the X11 platform
// allows; under Wayland it therefore runs through XWayland. An explicit QT_QPA_PLATFORM wins.
void RequestXcb();

}  // namespace QtPlatform
