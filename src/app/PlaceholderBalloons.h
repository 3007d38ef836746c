#pragma once
// Balloons that show nothing and only report their events as the real ones do: for runs and
// tests that exercise the mascot without the balloon windows.
#include "balloons/BalloonFactory.h"

class PlaceholderBalloons final : public BalloonFactory {
 public:
  std::unique_ptr<Window> CreateBalloon(Window& owner, int page, int kind,
                                        const std::vector<const FeedItem*>& items) override;
  Window* CreateThankYouBalloon(Window& owner, std::string_view text) override;
};
