#pragma once
// The desktop's own "do not disturb" switch, where the desktop has one: GNOME's notification
// banners turned off (org.gnome.desktop.notifications show-banners), or the notification
// service's Inhibited property (KDE Plasma) on the session bus. Off where neither is present.
#include <memory>

class DesktopDoNotDisturb {
 public:
  DesktopDoNotDisturb();
  ~DesktopDoNotDisturb();
  DesktopDoNotDisturb(const DesktopDoNotDisturb&) = delete;
  DesktopDoNotDisturb& operator=(const DesktopDoNotDisturb&) = delete;

  // Asks afresh; may wait for the session bus for a moment.
  bool IsOn() const;

 private:
  struct Gnome;
  // Looked up at the first question, not at start: GSettings starts threads and makes folders in
  // the runtime directory, which must not come before the program knows it is the only copy.
  void Prepare() const;

  mutable bool prepared_ = false;
  mutable std::unique_ptr<Gnome> gnome_;
  mutable bool sessionBus_ = false;
};
