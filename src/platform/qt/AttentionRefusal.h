#pragma once
// Takes back the "demands attention" state should a window manager still put it on one of the
// program's windows (mutter and KWin do on a window they refused to place on top; MapStamp is
// what keeps them from refusing): the mascot and its balloons never ask for the user's
// attention. Does nothing off X11.
#include <QAbstractNativeEventFilter>
#include <cstdint>

class AttentionRefusal final : public QAbstractNativeEventFilter {
 public:
  AttentionRefusal();
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  std::uint32_t stateAtom_ = 0;
};
