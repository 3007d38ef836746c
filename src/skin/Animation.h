#pragma once
// One animation of the animation XML: its frame names and times, and, while it is the current
// animation of a skin, its decoded frames and playback position.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "skin/AnimationColunm.h"
#include "skin/SkinServices.h"

class Animation {
 public:
  Animation(int type, std::string printType, bool loop, std::vector<std::string> fileNames,
            std::vector<int> durations);

  // Decodes every frame (repeats of a name and duration share one image) and shows the first.
  void Start(const SkinServices& services);
  void ReleaseFrames();
  // Moves to the next frame; a non-looping animation lets go of an image it will not show again.
  void Advance();
  void Draw(Bitmap& target, const Rect& rect, const Clock& clock);
  bool IsFrameDue(const Clock& clock) const;

  int Type() const { return type_; }
  const std::string& PrintType() const { return printType_; }
  bool Loop() const { return loop_; }
  bool Finished() const { return finished_; }
  int FrameIndex() const { return frameIndex_; }
  const std::vector<std::string>& FileNames() const { return fileNames_; }
  const std::vector<int>& Durations() const { return durations_; }
  // Slots may be empty once a non-looping animation has passed them; shared images are the same
  // object in several slots.
  const std::vector<std::shared_ptr<AnimationColunm>>& Frames() const { return frames_; }

 private:
  bool loop_;
  bool finished_ = false;
  std::string printType_;
  int type_;
  std::vector<std::shared_ptr<AnimationColunm>> frames_;
  std::vector<std::string> fileNames_;
  std::vector<int> durations_;
  int frameIndex_ = 0;
  std::int32_t frameStart_ = 0;
};
