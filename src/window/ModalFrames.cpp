#include "window/ModalFrames.h"

std::size_t ModalFrames::Open(WindowHandle window, Wake wake) {
  frames_.push_back(Frame{window, std::move(wake)});
  return frames_.size() - 1;
}

int ModalFrames::Close(std::size_t frame) {
  if (frame >= frames_.size()) return -1;
  const Frame closed = frames_[frame];
  frames_.resize(frame);
  return closed.ended ? closed.result : -1;
}

bool ModalFrames::End(WindowHandle window, int result) {
  for (auto it = frames_.rbegin(); it != frames_.rend(); ++it) {
    if (it->window == window && !it->ended) {
      it->ended = true;
      it->result = result;
      // A copy: the wake may run the loop's return, which closes the frame.
      if (Wake wake = it->wake) wake(result);
      return true;
    }
  }
  return false;
}

void ModalFrames::Abandon(WindowHandle window) {
  // Copies: a wake may close frames.
  std::vector<Wake> wakes;
  for (const Frame& frame : frames_) {
    if (frame.window == window && !frame.ended && frame.wake) wakes.push_back(frame.wake);
  }
  for (const Wake& wake : wakes) wake(-1);
}
