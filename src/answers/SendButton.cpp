/*
 * Shows the send button as a layered window, creates the entry box it owns and posts that box's
 * text asynchronously. A press sets posting_, which blocks further presses until OnPostEnded
 * clears it. A failure then shows a warning, while success is reported two owners up.
 */
#include "answers/SendButton.h"

#include "answers/AnswerForm.h"
#include "text/Literals.h"
#include "window/Messages.h"

namespace {
constexpr int kWidth = 90;
constexpr int kHeight = 80;
}  // namespace

SendButton::SendButton(Port& port, const BalloonServices& services, const std::string& question,
                       const Rect& balloonRect)
    : LayeredDialog(port),
      http_(services.http),
      url_(services.answerPostUrl),
      question_(question),
      balloonRect_(balloonRect),
      image_(services.skin.resources, services.skin.png, std::string(literals::kImageSendButton),
             0),
      x_(balloonRect.left),
      y_(balloonRect.bottom) {}

SendButton::~SendButton() {
  // The callback captures this button, so a post still running must be dropped before the object
  // goes.
  if (posting_) http_.Cancel();
}

bool SendButton::Create(WindowHandle owner) {
  return Window::Create(WindowKind::kLayeredPopup, owner, true);
}

void SendButton::Show(bool hovered) {
  // Hovering turns 90 by 80 into 108 by 96 and moves the corner by 10 each way.
  if (hovered) {
    // 1.2 times the size, truncated, growing up and to the left.
    LayeredDialog::Present(image_, *this, kWidth * 12 / 10, kHeight * 12 / 10, x_ + 310, y_ + 40);
  } else {
    LayeredDialog::Present(image_, *this, kWidth, kHeight, x_ + 320, y_ + 50);
  }
}

bool SendButton::OnInitDialog() {
  ShowWindow(true);
  MoveWindow(x_ + 320, y_ + 50, kWidth, kHeight);
  Show(false);
  editBox_ = std::make_unique<EditBox>(GetPort(), balloonRect_);
  editBox_->Create(Handle());
  return true;
}

bool SendButton::OnSetCursor(WindowHandle, unsigned, MessageId) {
  GetPort().SetCursor(CursorShape::kHand);
  Show(true);
  return true;
}

void SendButton::OnMouseMove(unsigned, Point) {
  TrackMouseLeave();
  Default();
}

void SendButton::OnMouseLeave() {
  Show(false);
  Default();
}

void SendButton::OnLButtonDown(unsigned, Point) {
  Default();
  if (posting_) return;
  const std::string answer = editBox_ ? editBox_->GetAnswer() : std::string();
  // Start's result decides the state: on false, the next press may try again.
  posting_ = http_.Start(AnswerPostRequest(url_, question_, answer),
                         [this](HttpResponse response) { OnPostEnded(response); });
}

void SendButton::OnPostEnded(const HttpResponse& response) {
  // Cleared on both outcomes, so a press after a failure starts a new post.
  posting_ = false;
  if (!response.ok) {
    // The answer balloon stays open with the typed text; the question is not yet answered.
    GetPort().WarningBox(Handle(), PostFailedText(response.errorCode, response.error));
    return;
  }
  // The direct owner is the answer window; the message goes to that window's own owner.
  GetPort().Post(GetPort().OwnerOf(Owner()), UM_ANSWER_SENT, 0, 0);
}
