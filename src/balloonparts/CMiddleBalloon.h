#pragma once
// One text line of a balloon (or one history entry): an image piece with its text view over it,
// opening its link when pressed.
#include <string>

#include "balloonparts/CBaceLayeredDialog.h"
#include "balloonparts/CTextViewer.h"

class CMiddleBalloon : public CBaceLayeredDialog {
 public:
  CMiddleBalloon(Port& port, IDrawAble* drawable, std::string text, std::string link, int left,
                 int top, int right, int bottom, bool multiLine);

  const std::string& Link() const { return link_; }

  CTextViewer viewer;

 protected:
  bool OnInitDialog() override;
  // Opens the link; the piece's own onLButtonDown is never run for a line.
  void OnLButtonDown(unsigned flags, Point point) override;
  // Lines keep their callbacks to the end: the balloon destroys them only while closing.
  void OnDestroy() override { Default(); }

 private:
  std::string link_;
};
