#pragma once
// A page arrow of the history balloon, centred on the balloon's left or right edge. It grows
// while hovered and tells the balloon which way to turn the page.
#include "skin/AnimationColunm.h"
#include "skin/SkinServices.h"
#include "window/LayeredDialog.h"

class CArrow : public LayeredDialog {
 public:
  // `direction` 0 is the left arrow, 1 the right one.
  CArrow(Port& port, const SkinServices& services, int direction);

  bool Create(WindowHandle owner);
  int Size() const { return size_; }
  int Direction() const { return direction_; }

 protected:
  bool OnInitDialog() override;
  void OnMouseMove(unsigned flags, Point point) override;
  void OnMouseLeave() override;
  bool OnSetCursor(WindowHandle window, unsigned hitTest, MessageId message) override;
  void OnLButtonDown(unsigned flags, Point point) override;

 private:
  // Reads the owner's rectangle each time, so a moved balloon takes its arrows along.
  void Place();

  AnimationColunm image_;
  int size_ = 40;
  int direction_;
};
