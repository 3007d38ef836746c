#pragma once
// Whether the user must not be interrupted now, as the platform tells it: a program full-screen
// over the mascot's monitor or a presentation (the mascot must not pop up over them), or the
// desktop's "do not disturb" switch. Asked only when the mascot is about to interrupt, and about
// once a second while it waits or keeps itself on top, so an answer may cost a few round trips
// to the window system.
class QuietWatch {
 public:
  enum class State {
    kFree,
    // Notices wait, but nothing covers the mascot.
    kDoNotDisturb,
    // Notices wait, and the mascot must not stay above the screen's owner.
    kFullScreen,
  };

  virtual ~QuietWatch() = default;
  // Now, for the monitor that holds the screen point (the mascot's centre).
  virtual State Now(int screenX, int screenY) const = 0;
};
