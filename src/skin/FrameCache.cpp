/*
 * A lookup first settles the size, so the name alone identifies a frame in the list; it then
 * splices a hit to the front, and eviction takes from the back.
 */
#include "skin/FrameCache.h"

void FrameCache::UseSize(int width, int height) {
  if (width == width_ && height == height_) return;
  frames_.clear();
  bytes_ = 0;
  width_ = width;
  height_ = height;
}

std::shared_ptr<const ScaledFrame> FrameCache::Find(const std::string& name, int width,
                                                    int height) {
  UseSize(width, height);
  for (auto it = frames_.begin(); it != frames_.end(); ++it) {
    if ((*it)->Name() == name) {
      frames_.splice(frames_.begin(), frames_, it);
      return frames_.front();
    }
  }
  return nullptr;
}

void FrameCache::Keep(std::shared_ptr<const ScaledFrame> frame) {
  if (!frame || frame->Bytes() > capacity_) return;
  // Find also settles the size before the frame is added, and turns a duplicate name away.
  if (Find(frame->Name(), frame->Width(), frame->Height())) return;
  bytes_ += frame->Bytes();
  frames_.push_front(std::move(frame));
  while (bytes_ > capacity_) {
    bytes_ -= frames_.back()->Bytes();
    frames_.pop_back();
  }
}
