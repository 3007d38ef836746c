#include "platform/qt/QtPlatform.h"

#include <cstdlib>

void QtPlatform::Prepare() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!platform || !*platform) setenv("QT_QPA_PLATFORM", "xcb", 1);
  setenv("QT_NO_GLIB", "1", 0);
  // Pictures, positions and the 15-pixel font are in screen pixels, as for a program that is
  // DPI-aware on the original platform: Qt must not scale them on a high-density screen.
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 0);
}
