#pragma once
// Holds a map back until the X server has told the time: window managers compare the user time
// a window is mapped with against the time of the user's last action in the active window, and
// one that came later (the user asked for it: a second start, the tray) is placed on top without
// being refused. A refused window is the one they mark as wanting attention (mutter, KWin), and
// the only time Qt gives a window it shows is the last event time it has seen. Off X11 the map
// goes ahead from the event loop at once.
#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QWindow>
#include <cstdint>
#include <functional>
#include <memory>

class MapStamp final : public QAbstractNativeEventFilter {
 public:
  // `stamped` runs from the event loop after Qt has taken the new time in.
  explicit MapStamp(std::function<void()> stamped);
  ~MapStamp() override;
  MapStamp(const MapStamp&) = delete;
  MapStamp& operator=(const MapStamp&) = delete;

  // Asks the server for the time; at most one question is open at a time.
  void Ask();
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  void Answered();

  std::function<void()> stamped_;
  QObject context_;
  // A window of our own that is never shown: its property changes bring the time.
  std::unique_ptr<QWindow> clock_;
  std::uint32_t window_ = 0;
  std::uint32_t atom_ = 0;
  bool asked_ = false;
};
