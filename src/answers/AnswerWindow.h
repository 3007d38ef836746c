#pragma once
// The answer frame below an answer balloon: the picture, the character counter, and the send
// button that carries the entry box.
#include <memory>
#include <string>

#include "answers/SendButton.h"
#include "balloonparts/BalloonServices.h"
#include "balloonparts/CTextViewerRecognition.h"
#include "skin/AnimationColunm.h"
#include "window/LayeredDialog.h"

class AnswerWindow : public LayeredDialog {
 public:
  // `question` is the question item's title and must outlive the window.
  AnswerWindow(Port& port, const BalloonServices& services, const std::string& question,
               const Rect& balloonRect);

  bool Create(WindowHandle owner);
  CTextViewerRecognition* Counter() const { return counter_.get(); }
  SendButton* GetSendButton() const { return sendButton_; }

 protected:
  bool OnInitDialog() override;
  LResult OnUserMessage(MessageId msg, WParam w, LParam l) override;
  void OnDestroy() override;

 private:
  const BalloonServices& services_;
  const std::string& question_;
  Rect balloonRect_;
  // Deletes itself with its window, which this window owns.
  SendButton* sendButton_ = nullptr;
  AnimationColunm image_;
  std::unique_ptr<CTextViewerRecognition> counter_;
};
