/*
 * Holds at most one balloon and one thank-you balloon for the mascot's window; opening either
 * destroys its predecessor first. Closing only sends UM_CLOSE_BALLOON and keeps the pointer, while
 * destroying removes the window and forgets it.
 */
#include "app/BalloonAdapter.h"

#include "window/Messages.h"

void BalloonAdapter::OpenBalloon(int page, int kind, const std::vector<const FeedItem*>& items) {
  DestroyBalloon();
  trace_.BalloonOpened(kind, page, static_cast<int>(items.size()));
  balloonKind_ = kind;
  balloon_ = factory_.CreateBalloon(owner_, page, kind, items);
}

void BalloonAdapter::CloseBalloon(bool hiding) {
  if (balloon_ && balloon_->IsAlive()) balloon_->SendMessage(UM_CLOSE_BALLOON, hiding ? 1 : 0);
}

void BalloonAdapter::DestroyBalloon() {
  if (!balloon_) return;
  balloon_->DestroyWindow();
  balloon_.reset();
}

void BalloonAdapter::OpenThankYouBalloon(std::string_view text) {
  DestroyThankYouBalloon();
  thankYou_ = factory_.CreateThankYouBalloon(owner_, text);
  // Kept beside the pointer because the balloon deletes itself: HasThankYouBalloon can ask the
  // port about the handle without touching a freed object.
  thankYouHandle_ = thankYou_ != nullptr ? thankYou_->Handle() : WindowHandle{};
}

bool BalloonAdapter::HasThankYouBalloon() const {
  return thankYou_ != nullptr && owner_.GetPort().IsAlive(thankYouHandle_);
}

void BalloonAdapter::CloseThankYouBalloon() {
  if (HasThankYouBalloon()) thankYou_->SendMessage(UM_CLOSE_BALLOON, 0);
}

void BalloonAdapter::DestroyThankYouBalloon() {
  // The balloon deletes itself with its window; one already gone is only forgotten.
  if (HasThankYouBalloon()) thankYou_->DestroyWindow();
  thankYou_ = nullptr;
  thankYouHandle_ = {};
}
