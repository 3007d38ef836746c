#pragma once
// One PNG resource decoded to premultiplied pixels, with a display time: a skin frame or a
// window's single picture. A missing or undecodable resource gives an empty image that draws
// nothing.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "skin/Bitmap.h"
#include "skin/IDrawAble.h"

class ResourceRegistry;
class PngDecoder;

class AnimationColunm : public IDrawAble {
 public:
  AnimationColunm(const ResourceRegistry& resources, const PngDecoder& png, std::string name,
                  int duration);

  void Draw(Bitmap& target, const Rect& rect) override;

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  int Duration() const { return duration_; }
  const std::string& Name() const { return name_; }
  // The memory its pixels take.
  std::size_t Bytes() const {
    return bgra_.Pixels().size() + indices_.size() + (indices_.empty() ? 0 : palette_.size());
  }
  // The image as a 32-bit premultiplied bitmap (palette images are kept as indices and a
  // premultiplied palette, which gives the same pixels at a quarter of the memory).
  Bitmap Expanded() const;
  // For a palette image: its indices sampled as Draw samples them into a width x height picture,
  // row by row, so that each pixel drawn over a transparent one is Palette()'s entry. False (and
  // `out` untouched) for an image kept as 32 bits, or for nothing to sample.
  bool SampleIndices(int width, int height, std::vector<std::uint8_t>& out) const;
  // Premultiplied BGRA entries, four bytes each.
  const std::array<std::uint8_t, 1024>& Palette() const { return palette_; }

  // Straight alpha to premultiplied, in place: colour c with alpha a < 255 becomes
  // (c * a + 128) >> 8; opaque pixels are left as they are.
  static void Premultiply(std::uint8_t* bgra, std::size_t pixelCount);
  // Premultiplied source-over of `source` scaled to `rect` (nearest pixel), clipped to `target`.
  static void Blend(const Bitmap& source, Bitmap& target, const Rect& rect);

 private:
  int width_ = 0;
  int height_ = 0;
  Bitmap bgra_;                        // for images decoded to 32 bits
  std::vector<std::uint8_t> indices_;  // for palette images: one index a pixel
  std::array<std::uint8_t, 1024> palette_{};
  int duration_;
  std::string name_;
};
