/*
 * Tells whether the user may be interrupted, asking for do-not-disturb only when no full-screen
 * window covers the point.
 */
#include "platform/qt/QtQuietWatch.h"

#include <QGuiApplication>
#include <QPoint>
#include <QScreen>

#include "platform/qt/X11FullScreen.h"

QuietWatch::State QtQuietWatch::Now(int screenX, int screenY) const {
  const QScreen* screen = QGuiApplication::screenAt(QPoint(screenX, screenY));
  // A point on no monitor takes the primary screen's scale.
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  const double scale = screen != nullptr ? screen->devicePixelRatio() : 1.0;
  if (X11FullScreen::ActiveCovers(screenX, screenY, scale)) return State::kFullScreen;
  return doNotDisturb_.IsOn() ? State::kDoNotDisturb : State::kFree;
}
