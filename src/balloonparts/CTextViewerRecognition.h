#pragma once
// A centred block of text in a rectangle given by its creator: the thank-you message and the
// answer counter. Its text can be replaced while it is shown.
#include <string>

#include "window/Window.h"

class CTextViewerRecognition : public Window {
 public:
  // `raised` starts the text at 40 % of the height instead of 46 %.
  CTextViewerRecognition(Port& port, bool raised, std::string text, const Rect& rect);

  bool Create(WindowHandle owner);
  // Replaces the text and repaints at once.
  void SetText(std::string text);
  const std::string& Text() const { return text_; }

  static TextLayout Layout(const std::string& text, bool raised, int width, int height);

 protected:
  bool OnInitDialog() override;

 private:
  void Repaint();

  Rect rect_;
  std::string text_;
  bool raised_;
};
