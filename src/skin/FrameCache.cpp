#include "skin/FrameCache.h"

std::shared_ptr<AnimationColunm> FrameCache::Find(const std::string& name, int duration) {
  for (auto it = frames_.begin(); it != frames_.end(); ++it) {
    if ((*it)->Name() == name && (*it)->Duration() == duration) {
      frames_.splice(frames_.begin(), frames_, it);
      return frames_.front();
    }
  }
  return nullptr;
}

void FrameCache::Keep(std::shared_ptr<AnimationColunm> frame) {
  if (!frame || frame->Bytes() > capacity_) return;
  if (Find(frame->Name(), frame->Duration())) return;
  bytes_ += frame->Bytes();
  frames_.push_front(std::move(frame));
  while (bytes_ > capacity_) {
    bytes_ -= frames_.back()->Bytes();
    frames_.pop_back();
  }
}
