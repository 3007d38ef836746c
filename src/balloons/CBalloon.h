#pragma once
// The balloon in which the mascot presents a notice (BALLOON), a question (ANSWERBALLOON) or its
// history (SLEEPBALLOON). The balloon window itself shows nothing: it owns and places every
// visible piece, runs the 100 ms clock that builds them once, and plays the closing effects in
// an effect window. It reports to the main window with UM_BALLOON_EVENT and is deleted by it.
#include <cstdint>
#include <vector>

#include "balloonparts/BalloonServices.h"
#include "behaviour/BalloonEvent.h"
#include "feeds/FeedItem.h"
#include "skin/AnimationColunm.h"
#include "skin/Skin.h"
#include "window/Window.h"

class AnswerWindow;
class CArrow;
class CBaceLayeredDialog;
class CMiddleBalloon;
class TwitterButton;

class CBalloon : public Window {
 public:
  // `items` is never empty: one item for the news and answer balloons, the whole history list for
  // the history balloon. The items must stay valid until the balloon is deleted. `owner` is the
  // main window, which receives the events.
  CBalloon(Port& port, const BalloonServices& services, int page, int kind, WindowHandle owner,
           std::vector<const FeedItem*> items);
  ~CBalloon() override;

  // Creates the window, owned by the main window, and shows it.
  bool Open();

  int lineCount() const;
  int Kind() const { return kind_; }
  int Page() const { return page_; }
  bool Closing() const { return closing_; }
  const Skin& GetSkin() const { return skin_; }
  const std::vector<CMiddleBalloon*>& Lines() const { return lines_; }
  CBaceLayeredDialog* CloseButton() const { return closeButton_; }
  CBaceLayeredDialog* DatePlate() const { return datePlate_; }
  CBaceLayeredDialog* TopPiece() const { return topPiece_; }
  CBaceLayeredDialog* BottomPiece() const { return bottomPiece_; }
  CBaceLayeredDialog* EffectWindow() const { return effect_; }
  CArrow* LeftArrow() const { return leftArrow_; }
  CArrow* RightArrow() const { return rightArrow_; }
  TwitterButton* GetTwitterButton() const { return tweetButton_; }
  AnswerWindow* GetAnswerWindow() const { return answerWindow_; }

 protected:
  bool OnInitDialog() override;
  void OnTimer(std::uintptr_t id) override;
  LResult OnUserMessage(MessageId msg, WParam w, LParam l) override;
  bool OnSetCursor(WindowHandle window, unsigned hitTest, MessageId message) override;
  void OnLButtonDown(unsigned flags, Point point) override;
  void OnDestroy() override;

 private:
  void BuildContent();
  void BuildSpeechLayout();
  void BuildCloudLayout();
  void AddCloseButton();
  void AddPageArrows();
  void Close(bool hiding);
  // Starts the clock timer again on its old beat, for a closing effect.
  void ResumeClock();
  void Report(BalloonEvent event);
  // Underlines every line (the news title is one link) or clears them.
  void UnderlineAll(bool underlined);
  static void Underline(CMiddleBalloon& line, bool underlined);

  BalloonServices services_;
  WindowHandle owner_;
  bool closing_ = false;
  // The clock timer runs only while a picture moves (the cloud's opening, the closing effects);
  // it keeps the beat it was started with, from `clockOrigin_`.
  bool clockRunning_ = false;
  bool clockResuming_ = false;
  std::int32_t clockOrigin_ = 0;
  CBaceLayeredDialog* closeButton_ = nullptr;
  TwitterButton* tweetButton_ = nullptr;
  AnswerWindow* answerWindow_ = nullptr;
  std::vector<const FeedItem*> items_;
  CArrow* leftArrow_ = nullptr;
  CArrow* rightArrow_ = nullptr;
  CBaceLayeredDialog* topPiece_ = nullptr;
  CBaceLayeredDialog* bottomPiece_ = nullptr;
  CBaceLayeredDialog* datePlate_ = nullptr;
  std::vector<CMiddleBalloon*> lines_;
  int kind_;
  int page_;
  Skin skin_;
  // Shared by all lines and deleted by the first line window.
  AnimationColunm* middleImage_ = nullptr;
  // Shows the skin, which the balloon keeps: the window never deletes it.
  CBaceLayeredDialog* effect_ = nullptr;
};
