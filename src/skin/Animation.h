#pragma once
// One animation of the animation XML: its frame names and times, and, while it is the current
// animation of a skin, its playback position and its frames at the size they are shown so far:
// each is made when it is first shown, so a switch costs nothing however long the animation is.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "skin/AnimationColunm.h"
#include "skin/FrameCache.h"
#include "skin/ScaledFrame.h"
#include "skin/SkinServices.h"

class Animation {
 public:
  Animation(int type, std::string printType, bool loop, std::vector<std::string> fileNames,
            std::vector<int> durations);

  // Shows the first frame from now. Frames are decoded and scaled as they come up (repeats of a
  // name share one frame); with a cache, they are looked for and kept there. Both `services` and
  // `cache` must outlive the animation's playing.
  void Start(const SkinServices& services, FrameCache* cache = nullptr);
  void ReleaseFrames();
  // Moves to the next frame; a non-looping animation lets go of an image it will not show again.
  void Advance();
  void Draw(Bitmap& target, const Rect& rect, const Clock& clock);
  bool IsFrameDue(const Clock& clock) const;
  // Milliseconds from now until the current frame is due (0 when it is), or -1 when no frame
  // will come due: finished, one frame, or not playing.
  std::int64_t MillisecondsToFrameDue(const Clock& clock) const;

  int Type() const { return type_; }
  const std::string& PrintType() const { return printType_; }
  bool Loop() const { return loop_; }
  bool Finished() const { return finished_; }
  int FrameIndex() const { return frameIndex_; }
  const std::vector<std::string>& FileNames() const { return fileNames_; }
  const std::vector<int>& Durations() const { return durations_; }
  // Slots are empty until their frame is first shown, and again once a non-looping animation has
  // passed them for good; shared frames are the same object in several slots.
  const std::vector<std::shared_ptr<const ScaledFrame>>& Frames() const { return frames_; }

 private:
  // The frame for slot `index` at that size: a slot of the same name that holds one, the cache,
  // or the image decoded and scaled.
  std::shared_ptr<const ScaledFrame> FrameFor(std::size_t index, int width, int height);

  bool loop_;
  bool finished_ = false;
  std::string printType_;
  int type_;
  std::vector<std::shared_ptr<const ScaledFrame>> frames_;
  std::vector<std::string> fileNames_;
  std::vector<int> durations_;
  int frameIndex_ = 0;
  std::int32_t frameStart_ = 0;
  const SkinServices* services_ = nullptr;
  FrameCache* cache_ = nullptr;
};
