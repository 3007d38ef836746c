#pragma once
// The answer entry field: a plain window with one multi-line edit control that starts with a
// placeholder, empties itself on first focus and holds at most 300 characters. It reports the
// count to the answer window, the owner of its owner.
#include <string>

#include "answers/AnswerLimit.h"
#include "window/Window.h"

class EditBox : public Window {
 public:
  static constexpr int kEditControlId = 1002;

  // `balloonRect` is the answer balloon's screen rectangle; the box goes below it.
  EditBox(Port& port, const Rect& balloonRect);

  bool Create(WindowHandle owner);
  // Whatever the field holds, the placeholder included.
  std::string GetAnswer() const;
  bool PlaceholderShown() const { return placeholderShown_; }

  bool PreTranslateMessage(MessageId msg, WParam w, LParam l) override;

 protected:
  bool OnInitDialog() override;
  void OnCommand(std::uint16_t id, std::uint16_t code) override;

 private:
  void OnFieldFocused();
  void OnFieldChanged();
  void ReportLength(std::size_t characters);

  int left_;
  int top_;
  int width_ = 270;
  int height_ = 60;
  std::string placeholder_;
  AnswerLimit limit_;
  bool placeholderShown_ = false;
};
