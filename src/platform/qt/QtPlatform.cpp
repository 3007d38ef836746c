#include "platform/qt/QtPlatform.h"

#include <cstdlib>

void QtPlatform::RequestXcb() {
  const char* current = std::getenv("QT_QPA_PLATFORM");
  if (!current || !*current) setenv("QT_QPA_PLATFORM", "xcb", 1);
}
