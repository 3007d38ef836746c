#pragma once
// The behaviour's BalloonHost over the balloon windows of the mascot's window: it makes them
// through the BalloonFactory, owns the open balloon and keeps track of the thank-you balloon,
// which deletes itself with its window.
#include <memory>
#include <string_view>
#include <vector>

#include "app/AppTrace.h"
#include "balloons/BalloonFactory.h"
#include "behaviour/BalloonHost.h"
#include "window/Window.h"

class BalloonAdapter final : public BalloonHost {
 public:
  BalloonAdapter(Window& owner, BalloonFactory& factory, AppTrace& trace)
      : owner_(owner), factory_(factory), trace_(trace) {}
  BalloonAdapter(const BalloonAdapter&) = delete;
  BalloonAdapter& operator=(const BalloonAdapter&) = delete;

  void OpenBalloon(int page, int kind, const std::vector<const FeedItem*>& items) override;
  bool HasBalloon() const override { return balloon_ != nullptr; }
  void CloseBalloon(bool hiding) override;
  void DestroyBalloon() override;

  void OpenThankYouBalloon(std::string_view text) override;
  bool HasThankYouBalloon() const override;
  void CloseThankYouBalloon() override;
  void DestroyThankYouBalloon() override;

  Window* Balloon() const { return balloon_.get(); }
  // The kind of the open balloon (BALLOON, ANSWERBALLOON or SLEEPBALLOON), -1 when none is open.
  int BalloonKind() const { return balloon_ ? balloonKind_ : -1; }

 private:
  Window& owner_;
  BalloonFactory& factory_;
  AppTrace& trace_;
  std::unique_ptr<Window> balloon_;
  int balloonKind_ = -1;
  Window* thankYou_ = nullptr;
  WindowHandle thankYouHandle_;
};
