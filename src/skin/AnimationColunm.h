#pragma once
// One PNG resource decoded to a premultiplied bitmap, with a display time: a skin frame or a
// window's single picture. A missing or undecodable resource gives an empty image that draws
// nothing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "skin/Bitmap.h"
#include "skin/IDrawAble.h"

class ResourceRegistry;
class PngDecoder;

class AnimationColunm : public IDrawAble {
 public:
  AnimationColunm(const ResourceRegistry& resources, const PngDecoder& png, std::string name,
                  int duration);

  void Draw(Bitmap& target, const Rect& rect) override;

  const Bitmap& Image() const { return image_; }
  int Duration() const { return duration_; }
  const std::string& Name() const { return name_; }

  // Straight alpha to premultiplied, in place: colour c with alpha a < 255 becomes
  // (c * a + 128) >> 8; opaque pixels are left as they are.
  static void Premultiply(std::uint8_t* bgra, std::size_t pixelCount);
  // Premultiplied source-over of `source` scaled to `rect` (nearest pixel), clipped to `target`.
  static void Blend(const Bitmap& source, Bitmap& target, const Rect& rect);

 private:
  Bitmap image_;
  int duration_;
  std::string name_;
};
