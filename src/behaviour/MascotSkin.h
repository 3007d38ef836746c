#pragma once
// What the mascot's behaviour needs of its skin: the state is the type of the animation playing,
// and the behaviour only starts animations and asks how far the current one has got.
#include <cstdint>
#include <string_view>

class MascotSkin {
 public:
  virtual ~MascotSkin() = default;
  virtual int CurrentType() const = 0;
  virtual bool IsSwitching() const = 0;
  virtual bool IsLooping() const = 0;
  virtual bool IsFinished() const = 0;
  virtual bool IsFrameDue() const = 0;
  // Milliseconds until IsFrameDue turns true, -1 when it never will; a skin that cannot tell says
  // 0, and the behaviour then never skips a tick.
  virtual std::int64_t MillisecondsToFrameDue() const { return 0; }
  virtual void SetAnimation(int type, std::string_view printType, int index) = 0;
  // Animations of exactly that type and printType: the variants SetAnimation can choose from.
  virtual int CountAnimations(int type, std::string_view printType) const = 0;
};
