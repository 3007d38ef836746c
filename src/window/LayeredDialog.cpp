#include "window/LayeredDialog.h"

#include <algorithm>
#include <cmath>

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
  // On a scaled screen the picture is drawn at the device's resolution straight from the source
  // images, so the mascot stays sharp instead of being enlarged from a small picture.
  const double scale = window.Handle() ? window.GetPort().ScaleAt(Point{x, y}) : 1.0;
  if (scale != 1.0 && scale > 0) {
    width = static_cast<int>(std::lround(width * scale));
    height = static_cast<int>(std::lround(height * scale));
  }
  Bitmap& picture = window.PresentBuffer();
  if (picture.Width() != width || picture.Height() != height) {
    picture = Bitmap(width, height);
  } else {
    std::fill(picture.Pixels().begin(), picture.Pixels().end(), std::uint8_t{0});
  }
  drawable.Draw(picture, Rect{0, 0, width, height});
  if (window.Handle()) window.GetPort().Present(window.Handle(), picture, x, y);
}

void LayeredDialog::PostNcDestroy() { delete this; }
