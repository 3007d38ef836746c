/*
 * Adapts a Skin to the MascotSkin interface by plain forwarding, so the skin keeps all animation
 * state and this class adds only the call to the observer.
 */
#pragma once
// The main window's Skin seen through MascotSkin, telling an observer (the trace) of every
// animation it starts.
#include <functional>
#include <string_view>
#include <utility>

#include "behaviour/MascotSkin.h"
#include "skin/Skin.h"

class SkinMascotSkin final : public MascotSkin {
 public:
  using StartObserver = std::function<void(int type, std::string_view printType, int index)>;

  // Without an observer `started_` is an empty function, which SetAnimation tests because calling
  // one throws.
  explicit SkinMascotSkin(Skin& skin, StartObserver started = {})
      : skin_(skin), started_(std::move(started)) {}

  int CurrentType() const override { return skin_.CurrentType(); }
  bool IsSwitching() const override { return skin_.IsSwitching(); }
  bool IsLooping() const override { return skin_.IsLooping(); }
  bool IsFinished() const override { return skin_.IsFinished(); }
  bool IsFrameDue() const override { return skin_.IsFrameDue(); }
  std::int64_t MillisecondsToFrameDue() const override { return skin_.MillisecondsToFrameDue(); }
  void SetAnimation(int type, std::string_view printType, int index) override {
    // The observer runs before the skin is told, so a CurrentType read inside it does not yet
    // reflect this call.
    if (started_) started_(type, printType, index);
    skin_.SetAnimation(type, printType, index);
  }
  int CountAnimations(int type, std::string_view printType) const override {
    return skin_.CountAnimations(type, printType);
  }

 private:
  // Not owned: the skin must outlive this adapter.
  Skin& skin_;
  StartObserver started_;
};
