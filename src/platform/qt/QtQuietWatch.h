#pragma once
// When the user must not be interrupted on a Linux desktop: a full-screen program over the
// mascot's monitor, or the desktop's "do not disturb".
#include "platform/qt/DesktopDoNotDisturb.h"
#include "services/QuietWatch.h"

class QtQuietWatch final : public QuietWatch {
 public:
  State Now(int screenX, int screenY) const override;

 private:
  DesktopDoNotDisturb doNotDisturb_;
};
