#pragma once
// A per-window animation player over the built-in animation XML. Owners poll it from their timers
// (IsFrameDue, IsFinished) and redraw it; drawing is what moves it on.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "skin/Animation.h"
#include "skin/AnimationType.h"
#include "skin/FrameCache.h"
#include "skin/IDrawAble.h"
#include "skin/SkinServices.h"

class Skin : public IDrawAble {
 public:
  // Loads the "AnimaXML" resource and starts WAIT. Throws std::runtime_error with
  // "Exception : unknown type\n" for an animation of no known type.
  explicit Skin(const SkinServices& services);
  ~Skin() override;
  Skin(const Skin&) = delete;
  Skin& operator=(const Skin&) = delete;

  // Starts the index-th animation (document order) of that type and printType; with no such
  // animation the previous one starts again while CurrentType() reports the requested type.
  void SetAnimation(int type, std::string_view printType, int index);
  // Animations with that printType, whatever their type.
  int CountAnimations(std::string_view printType) const;
  // Animations with that type and printType: how many SetAnimation can choose from.
  int CountAnimations(int type, std::string_view printType) const;
  int CurrentType() const { return currentType_; }
  bool IsSwitching() const { return switching_; }
  bool IsLooping() const;
  bool IsFinished() const;
  bool IsFrameDue() const;
  // Milliseconds until the current frame is due, -1 when none will be (see Animation).
  std::int64_t MillisecondsToFrameDue() const;
  void Draw(Bitmap& target, const Rect& rect) override;

  const std::vector<std::unique_ptr<Animation>>& Animations() const { return animations_; }
  const Animation* CurrentAnimation() const { return currentAnimation_; }
  const FrameCache& Cache() const { return cache_; }

  // Room for the frames at their shown size: the blink and the acts come back all day, and a
  // frame kept costs only the pixels that show.
  static constexpr std::size_t kCacheBytes = 4 * 1024 * 1024;

 private:
  void Load();

  SkinServices services_;
  int currentType_ = WAIT;
  Animation* currentAnimation_ = nullptr;
  std::vector<std::unique_ptr<Animation>> animations_;
  bool switching_ = false;
  FrameCache cache_{kCacheBytes};
};
