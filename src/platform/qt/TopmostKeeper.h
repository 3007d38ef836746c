#pragma once
// For windows that bypass the window manager, which then keeps nothing above anything: hears
// when another program's window is mapped or restacked (the root's substructure) and asks for
// the topmost windows to be raised again, once per turn of the event loop. Does nothing off X11.
#include <QAbstractNativeEventFilter>
#include <QObject>
#include <functional>

class TopmostKeeper final : public QAbstractNativeEventFilter {
 public:
  explicit TopmostKeeper(std::function<void()> raise);
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  std::function<void()> raise_;
  QObject context_;
  bool pending_ = false;
};
