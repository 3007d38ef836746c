#pragma once
// When the user must not be interrupted on Windows, as the shell tells every program through
// SHQueryUserNotificationState: a full-screen program or game, a presentation, a Store app in
// front, nobody at the screen, or the quiet hour after a new user's first login.
#include "services/QuietWatch.h"

class NotificationStateQuietWatch final : public QuietWatch {
 public:
  // The shell knows no monitor: its answer holds for the whole desktop.
  State Now(int screenX, int screenY) const override;
  // The shell's answer (QUERY_USER_NOTIFICATION_STATE) in our terms; unknown values are free.
  static State FromShellState(int state);
};
