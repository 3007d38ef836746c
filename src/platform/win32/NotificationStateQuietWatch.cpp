#include "platform/win32/NotificationStateQuietWatch.h"

#include <windows.h>

#include <shellapi.h>

QuietWatch::State NotificationStateQuietWatch::Now(int, int) const {
  QUERY_USER_NOTIFICATION_STATE state{};
  // A shell that cannot say is taken as one that lets us speak: the mascot is never silenced
  // for good by an error.
  if (FAILED(SHQueryUserNotificationState(&state))) return State::kFree;
  return FromShellState(static_cast<int>(state));
}

QuietWatch::State NotificationStateQuietWatch::FromShellState(int state) {
  switch (state) {
    case QUNS_BUSY:
    case QUNS_RUNNING_D3D_FULL_SCREEN:
    case QUNS_PRESENTATION_MODE:
    case QUNS_APP:
      return State::kFullScreen;
    case QUNS_NOT_PRESENT:
    case QUNS_QUIET_TIME:
      return State::kDoNotDisturb;
    default:
      return State::kFree;
  }
}
