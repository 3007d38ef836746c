/*
 * Creates balloon windows that answer a close request by posting an event to their owner, without
 * destroying themselves there. The page, items and text are ignored; only the kind and the
 * thank-you flag choose the event.
 */
#include "app/PlaceholderBalloons.h"

#include "behaviour/BalloonEvent.h"
#include "skin/AnimationType.h"
#include "window/LayeredDialog.h"
#include "window/Messages.h"

namespace {

// Closes on request, reporting what a real balloon of its kind reports.
class PlaceholderBalloon final : public LayeredDialog {
 public:
  PlaceholderBalloon(Port& port, int kind, bool thankYou)
      : LayeredDialog(port), kind_(kind), thankYou_(thankYou) {}

 protected:
  LResult OnUserMessage(MessageId msg, WParam w, LParam l) override {
    if (msg != UM_CLOSE_BALLOON) return LayeredDialog::OnUserMessage(msg, w, l);
    int code = kBalloonClosed;
    if (thankYou_) {
      code = kThankYouBalloonClosed;
    } else if (kind_ == ANSWERBALLOON) {
      // For an answer balloon, w tells the two endings apart: 1 gives kQuestionClosedByHide, 0
      // gives kQuestionDismissed.
      code = w != 0 ? kQuestionClosedByHide : kQuestionDismissed;
    }
    GetPort().Post(Owner(), UM_BALLOON_EVENT, static_cast<WParam>(code), 0);
    return 0;
  }
  // Only the thank-you balloon owns its object; the others belong to the main window.
  void PostNcDestroy() override {
    if (thankYou_) LayeredDialog::PostNcDestroy();
  }

 private:
  int kind_;
  bool thankYou_;
};

}  // namespace

std::unique_ptr<Window> PlaceholderBalloons::CreateBalloon(Window& owner, int, int kind,
                                                           const std::vector<const FeedItem*>&) {
  auto balloon = std::make_unique<PlaceholderBalloon>(owner.GetPort(), kind, false);
  balloon->Create(WindowKind::kLayeredPopup, &owner, true);
  return balloon;
}

Window* PlaceholderBalloons::CreateThankYouBalloon(Window& owner, std::string_view) {
  // A plain pointer, because this object is released through PostNcDestroy when its window goes;
  // the caller must not delete it.
  auto* balloon = new PlaceholderBalloon(owner.GetPort(), BALLOON, true);
  balloon->Create(WindowKind::kLayeredPopup, &owner, true);
  return balloon;
}
