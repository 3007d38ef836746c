#pragma once
// Takes back the "demands attention" state a window manager puts on the program's windows when
// it maps them without focus (mutter does so a moment after the map, KWin at once): the mascot
// and its balloons never ask for the user's attention. Does nothing off X11.
#include <QAbstractNativeEventFilter>
#include <cstdint>

class AttentionRefusal final : public QAbstractNativeEventFilter {
 public:
  AttentionRefusal();
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  std::uint32_t stateAtom_ = 0;
};
