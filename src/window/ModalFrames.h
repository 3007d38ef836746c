#pragma once
// The nested modal loops of a port that runs its own (the headless and the Qt ones): one frame
// per running loop, innermost last. Ending a loop marks its frame; the loop sees the mark and
// returns, an outer loop only once the inner ones have returned to it.
#include <cstddef>
#include <functional>
#include <vector>

#include "window/WindowTypes.h"

class ModalFrames {
 public:
  // Makes the loop look at its frame again, with the result it is to return; empty for a loop
  // that looks after every message anyway.
  using Wake = std::function<void(int result)>;

  // A loop for `window` is about to run; the returned frame is what it checks and closes.
  std::size_t Open(WindowHandle window, Wake wake = {});
  bool Ended(std::size_t frame) const { return frames_.at(frame).ended; }
  // The loop has returned: its frame closes (with any left above it). The result given to End,
  // or -1 for a loop that stopped without one.
  int Close(std::size_t frame);
  // Ends the innermost running loop of `window`; false when none runs.
  bool End(WindowHandle window, int result);
  // The window is going: its running loops stop, without a result.
  void Abandon(WindowHandle window);

 private:
  struct Frame {
    WindowHandle window;
    Wake wake;
    bool ended = false;
    int result = -1;
  };
  std::vector<Frame> frames_;
};
