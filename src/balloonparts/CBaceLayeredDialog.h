#pragma once
// A balloon piece: one image scaled to a rectangle, with its mouse behaviour plugged in by the
// balloon that builds it. Deletes itself with its window; by default it owns its drawable.
#include <functional>

#include "window/LayeredDialog.h"

class CBaceLayeredDialog : public LayeredDialog {
 public:
  // The default onDestroy deletes `drawable`; an owner that keeps the drawable itself empties it.
  CBaceLayeredDialog(Port& port, IDrawAble* drawable, int left, int top, int right, int bottom);
  ~CBaceLayeredDialog() override;

  // A shown popup owned by `owner`.
  bool Create(WindowHandle owner);
  bool Create(const Window& owner) { return Create(owner.Handle()); }
  // Draws the drawable scaled to the current rectangle and puts it there.
  void Present();

  std::function<void()> onDestroy;
  std::function<void(unsigned flags, Point point)> onLButtonDown;
  std::function<void(WindowHandle window, unsigned hitTest, MessageId message)> onSetCursor;
  std::function<void(unsigned flags, Point point)> onMouseMove;
  std::function<void()> onMouseLeave;

  // Screen coordinates; change them and Present to move and resize the piece in one step.
  int left;
  int top;
  int right;
  int bottom;
  IDrawAble* drawable;

 protected:
  bool OnInitDialog() override;
  void OnLButtonDown(unsigned flags, Point point) override;
  bool OnSetCursor(WindowHandle window, unsigned hitTest, MessageId message) override;
  void OnMouseMove(unsigned flags, Point point) override;
  void OnMouseLeave() override;
  void OnDestroy() override;
};
