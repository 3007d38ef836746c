/*
 * Builds a layered window whose behaviour lies entirely in the callbacks set here. Hovering
 * rewrites its rectangle and presents it again; pressing only posts a message, so the balloon
 * destroys the button later, from its own message handling and not inside the button's handler.
 */
#include "balloonparts/CloseButton.h"

#include "skin/AnimationColunm.h"
#include "text/Literals.h"
#include "window/Messages.h"

CBaceLayeredDialog* MakeCloseButton(Port& port, const SkinServices& services, WindowHandle balloon,
                                    int x, int y) {
  auto* image = new AnimationColunm(services.resources, services.png,
                                    std::string(literals::kImageCloseButton), 0);
  auto* button = new CBaceLayeredDialog(port, image, x, y, x + 20, y + 20);
  // Five pixels are added on each side so the centre stays put: with x = 100 the span 100 to 120
  // becomes 95 to 125, both centred on 110.
  auto grow = [button, x, y] {
    button->left = x - 5;
    button->top = y - 5;
    button->right = x + 25;
    button->bottom = y + 25;
    button->Present();
  };
  button->onLButtonDown = [&port, balloon](unsigned, Point) {
    port.Post(balloon, UM_CLOSE_BALLOON, 0, 0);
  };
  // Every set-cursor and every move presents the large cross again, not only the first.
  button->onSetCursor = [&port, grow](WindowHandle, unsigned, MessageId) {
    port.SetCursor(CursorShape::kHand);
    grow();
  };
  button->onMouseMove = [grow](unsigned, Point) { grow(); };
  button->onMouseLeave = [button, x, y] {
    button->left = x;
    button->top = y;
    button->right = x + 20;
    button->bottom = y + 20;
    button->Present();
  };
  return button;
}
