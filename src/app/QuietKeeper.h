#pragma once
// Whether the user must not be interrupted: "おやすみモード" or the platform's QuietWatch (a
// full-screen program, a presentation). A topmost mascot goes below a full-screen program while
// it lasts and comes up again after; the user's choice of topmost is kept meanwhile.
#include "app/AppTrace.h"
#include "services/QuietWatch.h"
#include "window/Window.h"

class QuietKeeper {
 public:
  // `watch` may be null: the platform has none.
  QuietKeeper(Window& window, QuietWatch* watch, AppTrace& trace)
      : window_(window), watch_(watch), trace_(trace) {}

  // Asks the QuietWatch at the window's centre, lowers or raises the window with its answer, and
  // traces a change of the answer. True while quiet.
  bool Refresh(bool doNotDisturb);
  // The window is topmost by the user's choice but kept below a full-screen program for now.
  bool Lowered() const { return lowered_; }
  // The user turned topmost off while the window was kept below.
  void ForgetLowered() { lowered_ = false; }

 private:
  Window& window_;
  QuietWatch* watch_;
  AppTrace& trace_;
  bool lowered_ = false;
  // The last answer, for the trace of its changes.
  bool quiet_ = false;
};
