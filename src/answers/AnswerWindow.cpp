#include "answers/AnswerWindow.h"

#include "answers/AnswerLimit.h"
#include "text/Literals.h"
#include "text/ShiftJis.h"
#include "window/Messages.h"

AnswerWindow::AnswerWindow(Port& port, const BalloonServices& services, const std::string& question,
                           const Rect& balloonRect)
    : LayeredDialog(port),
      services_(services),
      question_(question),
      balloonRect_(balloonRect),
      image_(services.skin.resources, services.skin.png, std::string(literals::kImageAnswerFrame),
             0) {}

bool AnswerWindow::Create(WindowHandle owner) {
  return Window::Create(WindowKind::kLayeredPopup, owner, true);
}

bool AnswerWindow::OnInitDialog() {
  // Right below the balloon, which is on the virtual screen already (a clamp to 0 would pull the
  // window away from a balloon on a monitor left of or above the primary one).
  const int x = balloonRect_.left;
  const int y = balloonRect_.bottom;
  ShowWindow(true);
  MoveWindow(x, y, 400, 140);
  LayeredDialog::Present(image_, *this, 400, 140, x, y);
  // The entry box starts with the placeholder in it, so the counter starts at its length.
  const std::size_t placeholder = shiftjis::CountChars(literals::kAnswerPlaceholder).characters;
  counter_ = std::make_unique<CTextViewerRecognition>(
      GetPort(), true, AnswerCounterText(placeholder), Rect{x + 260, y + 20, x + 400, y + 70});
  counter_->Create(Handle());
  sendButton_ = new SendButton(GetPort(), services_, question_, balloonRect_);
  sendButton_->Create(Handle());
  return true;
}

LResult AnswerWindow::OnUserMessage(MessageId msg, WParam w, LParam l) {
  if (msg != UM_ANSWER_LENGTH) return LayeredDialog::OnUserMessage(msg, w, l);
  if (counter_) counter_->SetText(AnswerCounterText(static_cast<std::size_t>(w)));
  return 0;
}

void AnswerWindow::OnDestroy() {
  sendButton_ = nullptr;
  Default();
}
