#pragma once
// The text of one balloon line, of the date plate or of a history entry: a colour-keyed window
// laid exactly over its image window, letting the mouse through to it. The balloons underline
// it while the mouse is over their link.
#include <string>

#include "window/Window.h"

class CTextViewer : public Window {
 public:
  CTextViewer(Port& port, std::string text, bool multiLine);

  // Creates the text window over `owner`, whose rectangle it takes once, now.
  bool Create(WindowHandle owner);
  // Paints again, after `underlined` was changed.
  void Repaint();

  const std::string& Text() const { return text_; }
  bool MultiLine() const { return multiLine_; }

  // What a width x height viewer shows: centred between 10 % margins, one vertically centred line
  // unless multi-line, too wide lines ending in an ellipsis.
  static TextLayout Layout(const std::string& text, bool underlined, bool multiLine, int width,
                           int height);

  bool underlined = false;

 protected:
  bool OnInitDialog() override;

 private:
  Rect rect_;
  std::string text_;
  bool multiLine_;
};
