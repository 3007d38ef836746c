#pragma once
// The thank-you balloon shown after an answer was sent: one picture from its own skin, the
// message over it and a close button. Deletes itself with its window.
#include <memory>
#include <string>

#include "balloonparts/CTextViewerRecognition.h"
#include "skin/Skin.h"
#include "window/LayeredDialog.h"

class CBaceLayeredDialog;

class CBalloonRecognition : public LayeredDialog {
 public:
  // `type` is the animation it shows (BALLOON: the whole balloon picture); `owner` the main
  // window, which receives code 5 when it is asked to close.
  CBalloonRecognition(Port& port, const SkinServices& services, std::string text, int type,
                      WindowHandle owner);

  // Creates the window, owned by the main window, and shows it.
  bool Open();

  CTextViewerRecognition* TextView() const { return textView_.get(); }
  CBaceLayeredDialog* CloseButton() const { return closeButton_; }

 protected:
  bool OnInitDialog() override;
  void OnTimer(std::uintptr_t id) override;
  LResult OnUserMessage(MessageId msg, WParam w, LParam l) override;
  void OnDestroy() override;

 private:
  void Place();

  const SkinServices services_;
  WindowHandle owner_;
  std::unique_ptr<CTextViewerRecognition> textView_;
  CBaceLayeredDialog* closeButton_ = nullptr;
  Skin skin_;
  int width_ = 0;
  int height_ = 0;
  std::string text_;
};
