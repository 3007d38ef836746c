#pragma once
// The send button of the answer window: it grows while hovered, owns the entry box, and on a
// press posts the question and the answer to the news server, away from the user-interface
// thread. While the post runs a press sends nothing more and the typed text stays. A post that
// failed shows a warning and leaves everything as it was, so the user can send again or close
// the balloon; a button closed meanwhile drops its post.
#include <memory>
#include <string>

#include "answers/EditBox.h"
#include "balloonparts/BalloonServices.h"
#include "skin/AnimationColunm.h"
#include "window/LayeredDialog.h"

class SendButton : public LayeredDialog {
 public:
  // `question` must outlive the button (the question item stays while its balloon is open).
  SendButton(Port& port, const BalloonServices& services, const std::string& question,
             const Rect& balloonRect);

  ~SendButton() override;

  bool Create(WindowHandle owner);
  EditBox* GetEditBox() const { return editBox_.get(); }
  bool IsPosting() const { return posting_; }

 protected:
  bool OnInitDialog() override;
  bool OnSetCursor(WindowHandle window, unsigned hitTest, MessageId message) override;
  void OnMouseMove(unsigned flags, Point point) override;
  void OnMouseLeave() override;
  void OnLButtonDown(unsigned flags, Point point) override;

 private:
  void Show(bool hovered);
  void OnPostEnded(const HttpResponse& response);

  AsyncHttpClient& http_;
  bool posting_ = false;
  std::string url_;
  const std::string& question_;
  Rect balloonRect_;
  std::unique_ptr<EditBox> editBox_;
  AnimationColunm image_;
  int x_;
  int y_;
};
