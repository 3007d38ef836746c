#pragma once
// The one thing a layered window knows how to draw: blend the current image, scaled to `rect`,
// into a premultiplied 32-bit target.
#include "skin/Bitmap.h"
#include "skin/Rect.h"

class IDrawAble {
 public:
  virtual ~IDrawAble() = default;
  virtual void Draw(Bitmap& target, const Rect& rect) = 0;
};
