#pragma once
// The main window's Skin seen through MascotSkin.
#include "behaviour/MascotSkin.h"
#include "skin/Skin.h"

class SkinMascotSkin final : public MascotSkin {
 public:
  explicit SkinMascotSkin(Skin& skin) : skin_(skin) {}

  int CurrentType() const override { return skin_.CurrentType(); }
  bool IsSwitching() const override { return skin_.IsSwitching(); }
  bool IsLooping() const override { return skin_.IsLooping(); }
  bool IsFinished() const override { return skin_.IsFinished(); }
  bool IsFrameDue() const override { return skin_.IsFrameDue(); }
  void SetAnimation(int type, std::string_view printType, int index) override {
    skin_.SetAnimation(type, printType, index);
  }
  int CountAnimations(int type, std::string_view printType) const override {
    return skin_.CountAnimations(type, printType);
  }

 private:
  Skin& skin_;
};
