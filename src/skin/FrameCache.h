#pragma once
// A skin's frames at the size they are shown, for every animation it plays: an act shown once
// decodes and scales nothing the next time while its frames fit. Bounded in bytes; the frame
// used longest ago goes first. It holds one size at a time: asking for another (the size preset
// or the screen's scale changed) empties it.
#include <cstddef>
#include <list>
#include <memory>
#include <string>

#include "skin/ScaledFrame.h"

class FrameCache {
 public:
  explicit FrameCache(std::size_t capacityBytes) : capacity_(capacityBytes) {}

  // The frame of that name at that size, or nullptr; a hit becomes the most recently used.
  std::shared_ptr<const ScaledFrame> Find(const std::string& name, int width, int height);
  // Keeps `frame`, dropping the least recently used ones until the rest fits. A frame larger
  // than the whole capacity is not kept.
  void Keep(std::shared_ptr<const ScaledFrame> frame);
  std::size_t Bytes() const { return bytes_; }
  std::size_t Count() const { return frames_.size(); }

 private:
  // Empties the cache when its frames are of another size than width x height.
  void UseSize(int width, int height);

  std::size_t capacity_;
  std::size_t bytes_ = 0;
  int width_ = 0;
  int height_ = 0;
  // Most recently used first.
  std::list<std::shared_ptr<const ScaledFrame>> frames_;
};
