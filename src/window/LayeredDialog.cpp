#include "window/LayeredDialog.h"

#include <algorithm>

#include "window/Messages.h"

bool LayeredDialog::PreTranslateMessage(MessageId msg, WParam w, LParam l) {
  // Left to the window's own handlers, so the dialog keyboard interface never presses OK or
  // Cancel and ends the dialog.
  if (msg == kWmKeyDown && (w == kVkReturn || w == kVkEscape)) return false;
  return Window::PreTranslateMessage(msg, w, l);
}

void LayeredDialog::Present(IDrawAble& drawable, Window& window, int width, int height, int x,
                            int y) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  Bitmap picture(width, height);
  drawable.Draw(picture, Rect{0, 0, width, height});
  if (window.Handle()) window.GetPort().Present(window.Handle(), picture, x, y);
}

void LayeredDialog::PostNcDestroy() { delete this; }
