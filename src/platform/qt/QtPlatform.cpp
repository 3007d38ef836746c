#include "platform/qt/QtPlatform.h"

#include <cstdlib>

void QtPlatform::Prepare() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!platform || !*platform) setenv("QT_QPA_PLATFORM", "xcb", 1);
  setenv("QT_NO_GLIB", "1", 0);
  // Sizes, positions and the 15-pixel font are logical pixels: on a high-density screen Qt scales
  // them, and the port draws the pictures at the device's resolution.
}
