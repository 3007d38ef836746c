#pragma once
// The one QApplication of the Qt tests, on the offscreen platform so that no display is needed.
class QApplication;

QApplication& QtTestApp();

// Runs the event loop until `done` is true or `timeoutMs` has passed; returns `done`.
template <typename Done>
bool RunEventsUntil(Done done, int timeoutMs = 2000);

#include <QCoreApplication>
#include <QElapsedTimer>

template <typename Done>
bool RunEventsUntil(Done done, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < timeoutMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return done();
}
