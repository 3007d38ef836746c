#pragma once
// Decoded frames kept after their animation has let go of them, for the animations the mascot
// comes back to all day (WAIT and its blink): the next return shows them without decoding again.
// Bounded in bytes; the frame used longest ago goes first.
#include <cstddef>
#include <list>
#include <memory>
#include <string>

#include "skin/AnimationColunm.h"

class FrameCache {
 public:
  explicit FrameCache(std::size_t capacityBytes) : capacity_(capacityBytes) {}

  // The frame of that name and duration, or nullptr; a hit becomes the most recently used.
  std::shared_ptr<AnimationColunm> Find(const std::string& name, int duration);
  // Keeps `frame`, dropping the least recently used ones until the rest fits. A frame larger
  // than the whole capacity is not kept.
  void Keep(std::shared_ptr<AnimationColunm> frame);
  std::size_t Bytes() const { return bytes_; }
  std::size_t Count() const { return frames_.size(); }

 private:
  std::size_t capacity_;
  std::size_t bytes_ = 0;
  // Most recently used first.
  std::list<std::shared_ptr<AnimationColunm>> frames_;
};
