#include "skin/Animation.h"

#include <algorithm>

#include "services/Clock.h"

Animation::Animation(int type, std::string printType, bool loop, std::vector<std::string> fileNames,
                     std::vector<int> durations)
    : loop_(loop),
      printType_(std::move(printType)),
      type_(type),
      fileNames_(std::move(fileNames)),
      durations_(std::move(durations)) {}

void Animation::Start(const SkinServices& services, FrameCache* cache) {
  services_ = &services;
  cache_ = cache;
  frameStart_ = services.clock.MillisecondsSinceStart();
  frames_.assign(fileNames_.size(), nullptr);
  frameIndex_ = 0;
  finished_ = frames_.size() == 1;
}

std::shared_ptr<const ScaledFrame> Animation::FrameFor(std::size_t index, int width, int height) {
  const std::string& name = fileNames_[index];
  // The picture depends on the name alone: the same image shown for another time is shared too.
  for (const auto& other : frames_) {
    if (other && other->Name() == name && other->Width() == width && other->Height() == height) {
      return other;
    }
  }
  std::shared_ptr<const ScaledFrame> frame =
      cache_ != nullptr ? cache_->Find(name, width, height) : nullptr;
  if (!frame) {
    // The decoded image is needed only to make the frame at its shown size.
    AnimationColunm image(services_->resources, services_->png, name, durations_[index]);
    frame = std::make_shared<const ScaledFrame>(image, width, height);
    if (cache_ != nullptr) cache_->Keep(frame);
  }
  return frame;
}

void Animation::ReleaseFrames() { frames_.clear(); }

void Animation::Advance() {
  const int count = static_cast<int>(frames_.size());
  if (frameIndex_ + 1 < count) {
    if (!loop_) {
      const std::string& name = fileNames_[static_cast<std::size_t>(frameIndex_)];
      bool shownAgain = false;
      for (int i = frameIndex_ + 1; i < count && !shownAgain; ++i) {
        shownAgain = fileNames_[static_cast<std::size_t>(i)] == name;
      }
      if (!shownAgain) {
        // Slots behind us are never drawn again, so every slot sharing this image lets go of it.
        const std::shared_ptr<const ScaledFrame> current =
            frames_[static_cast<std::size_t>(frameIndex_)];
        for (int i = 0; i <= frameIndex_; ++i) {
          auto& slot = frames_[static_cast<std::size_t>(i)];
          if (slot && slot == current) slot.reset();
        }
      }
    }
    ++frameIndex_;
  } else if (loop_) {
    frameIndex_ = 0;
  } else {
    finished_ = true;
  }
}

std::int64_t Animation::MillisecondsToFrameDue(const Clock& clock) const {
  if (frames_.empty() || finished_) return -1;
  const std::int64_t left =
      static_cast<std::int64_t>(durations_[static_cast<std::size_t>(frameIndex_)]) -
      Clock::Elapsed(frameStart_, clock.MillisecondsSinceStart());
  return left > 0 ? left : 0;
}

bool Animation::IsFrameDue(const Clock& clock) const {
  if (frames_.empty() || finished_) return false;
  // Due once its whole time has passed. Balloons redraw every 100 ms and show 100 ms frames: a
  // timer that keeps exact time (or the drawing itself taking a moment) would otherwise never let
  // such a frame go, and the balloon would never finish opening or closing.
  return durations_[static_cast<std::size_t>(frameIndex_)] <=
         Clock::Elapsed(frameStart_, clock.MillisecondsSinceStart());
}

void Animation::Draw(Bitmap& target, const Rect& rect, const Clock& clock) {
  if (frames_.empty()) return;
  if (IsFrameDue(clock)) Advance();
  // The frame always fills the target from its origin, whatever the rectangle's position.
  const int width = std::max(rect.Width(), 0);
  const int height = std::max(rect.Height(), 0);
  auto& frame = frames_[static_cast<std::size_t>(frameIndex_)];
  if ((!frame || frame->Width() != width || frame->Height() != height) && services_ != nullptr) {
    frame = FrameFor(static_cast<std::size_t>(frameIndex_), width, height);
  }
  if (frame) frame->Draw(target);
  frameStart_ = clock.MillisecondsSinceStart();
}
