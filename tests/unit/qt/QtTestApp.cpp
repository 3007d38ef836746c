#include "QtTestApp.h"

#include <QApplication>
#include <cstdlib>

QApplication& QtTestApp() {
  static int argc = 1;
  static char name[] = "qt_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return new QApplication(argc, argv);
  }();
  return *app;
}

// Fontconfig keeps some of its caches past the end of the process on purpose; the leak checker
// of the sanitizer build is told so rather than failing every test that draws text.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
