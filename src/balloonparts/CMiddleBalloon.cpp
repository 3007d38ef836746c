/*
 * Joins an image piece with a text window above it and opens the link on a press if it passes the
 * web address check.
 */
#include "balloonparts/CMiddleBalloon.h"

#include "text/WebLink.h"

CMiddleBalloon::CMiddleBalloon(Port& port, IDrawAble* drawable, std::string text, std::string link,
                               int left, int top, int right, int bottom, bool multiLine)
    : CBaceLayeredDialog(port, drawable, left, top, right, bottom),
      viewer(port, std::move(text), multiLine),
      link_(std::move(link)) {}

bool CMiddleBalloon::OnInitDialog() {
  // The base must place the window first, since the viewer copies its rectangle on creation.
  CBaceLayeredDialog::OnInitDialog();
  viewer.Create(Handle());
  return true;
}

void CMiddleBalloon::OnLButtonDown(unsigned, Point) {
  // Feed text never reaches the shell unless it is a web address.
  if (WebLink::Accepts(link_)) GetPort().OpenUrl(link_);
}
