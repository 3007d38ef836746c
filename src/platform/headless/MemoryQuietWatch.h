#pragma once
// The user's state as a headless run's script sets it; nothing else changes it.
#include "services/QuietWatch.h"

class MemoryQuietWatch final : public QuietWatch {
 public:
  State Now(int, int) const override { return state_; }
  void Set(State state) { state_ = state; }

 private:
  State state_ = State::kFree;
};
