/*
 * Shows one skin picture and, once its animation has finished, adds the message and the close
 * button. The timer drives this: it places the picture anew at each frame change, builds the two
 * parts on the first tick that finds the skin finished, then stops. A close request is reported to
 * the owner before the window closes.
 */
#include "balloons/CBalloonRecognition.h"

#include "balloonparts/BalloonLayout.h"
#include "balloonparts/CBaceLayeredDialog.h"
#include "balloonparts/CloseButton.h"
#include "behaviour/BalloonEvent.h"
#include "window/Messages.h"

namespace {
constexpr std::uintptr_t kClockTimer = 1;
constexpr int kClockPeriodMs = 33;
}  // namespace

CBalloonRecognition::CBalloonRecognition(Port& port, const SkinServices& services, std::string text,
                                         int type, WindowHandle owner)
    : LayeredDialog(port),
      services_(services),
      owner_(owner),
      skin_(services),
      text_(std::move(text)) {
  skin_.SetAnimation(WAIT, "", 0);
  skin_.SetAnimation(type, "", 0);
}

bool CBalloonRecognition::Open() { return Create(WindowKind::kLayeredPopup, owner_, true); }

bool CBalloonRecognition::OnInitDialog() {
  // Set before Place, which presents and sizes the window with these values.
  width_ = 400;
  height_ = 200;
  SetTimer(kClockTimer, kClockPeriodMs);
  Place();
  return true;
}

void CBalloonRecognition::Place() {
  // Worked out afresh from the owner's present rectangle at each call, which is how the balloon
  // follows the mascot.
  const Rect r =
      balloonlayout::ThankYouRect(GetPort().WindowRect(owner_), GetPort().VirtualScreen());
  // Shrunk first so the new picture never shows at the old place.
  MoveWindow(0, 0, 0, 0);
  LayeredDialog::Present(skin_, *this, width_, height_, r.left, r.top);
  GetPort().Sleep(5);
  MoveWindow(r.left, r.top, width_, height_);
}

void CBalloonRecognition::OnTimer(std::uintptr_t) {
  // A balloon of several frames follows the mascot at each frame change.
  if (!skin_.IsFinished() && skin_.IsFrameDue()) Place();
  // `textView_` doubles as the mark that the content is built, so this runs once.
  if (!textView_ && skin_.IsFinished()) {
    textView_ = std::make_unique<CTextViewerRecognition>(GetPort(), false, text_, GetWindowRect());
    textView_->Create(Handle());
    const Rect w = GetWindowRect();
    // With the 400 x 200 window this is 25 left of the right edge (-40 + 15) and 55 below the top
    // (40 + 15), so the 20 pixel button ends 5 pixels inside the edge.
    const int x = w.right - w.Width() * 10 / 100 + 15;
    const int y = w.top + w.Height() * 20 / 100 + 15;
    closeButton_ = MakeCloseButton(GetPort(), services_, Handle(), x, y);
    closeButton_->Create(Handle());
  }
  // Its picture stands still from now on; the close button ends it without the timer.
  if (textView_ && skin_.IsFinished()) KillTimer(kClockTimer);
  Default();
}

LResult CBalloonRecognition::OnUserMessage(MessageId msg, WParam w, LParam l) {
  if (msg != UM_CLOSE_BALLOON) return LayeredDialog::OnUserMessage(msg, w, l);
  GetPort().Post(owner_, UM_BALLOON_EVENT, kThankYouBalloonClosed, 0);
  PostMessage(kWmClose);
  return 0;
}

void CBalloonRecognition::OnDestroy() {
  closeButton_ = nullptr;
  Default();
}
