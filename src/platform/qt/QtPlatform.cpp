#include "platform/qt/QtPlatform.h"

#include <cstdlib>

void QtPlatform::Prepare() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!platform || !*platform) setenv("QT_QPA_PLATFORM", "xcb", 1);
  setenv("QT_NO_GLIB", "1", 0);
}
