#pragma once
// The base of every per-pixel-alpha popup of the program: Enter and Escape never close it, its
// object is deleted with its window, and Present is the one way its picture reaches the screen.
#include "skin/IDrawAble.h"
#include "window/Window.h"

class LayeredDialog : public Window {
 public:
  using Window::Window;

  bool PreTranslateMessage(MessageId msg, WParam w, LParam l) override;

  // Draws `drawable` into a transparent width x height picture (the window's PresentBuffer,
  // cleared) and makes it the whole content of `window`, at screen position (x, y) with that size,
  // in one step.
  static void Present(IDrawAble& drawable, Window& window, int width, int height, int x, int y);

 protected:
  // Objects of layered dialogs live on the heap and belong to their window.
  void PostNcDestroy() override;
};
