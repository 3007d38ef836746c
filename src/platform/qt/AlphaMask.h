#pragma once
// The pixels of a presented picture that take the mouse: those whose alpha is not 0. Kept as a
// packed bit image so that a new picture with the same shape is recognised cheaply and the
// window's input region is rebuilt only when the shape really changes.
#include <QRegion>
#include <cstdint>
#include <vector>

#include "skin/Bitmap.h"

class AlphaMask {
 public:
  AlphaMask() = default;
  explicit AlphaMask(const Bitmap& picture);
  // The mask of `picture` shown at width x height window pixels (a picture drawn at a scaled
  // screen's resolution).
  AlphaMask(const Bitmap& picture, int width, int height);

  // Takes rows top..bottom again from `picture`, of this mask's size: a new frame differs from
  // the one before only there, and the rest of a 1:1 mask stays as it was.
  void Retake(const Bitmap& picture, int top, int bottom);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return !any_; }
  bool Contains(int x, int y) const;
  // Rectangles of opaque-enough pixels, one run of a row after another merged by QRegion.
  QRegion Region() const;
  bool operator==(const AlphaMask&) const = default;

 private:
  void TakeRow(const Bitmap& picture, int y);
  void FindAny();

  int width_ = 0;
  int height_ = 0;
  int wordsPerRow_ = 0;
  bool any_ = false;
  std::vector<std::uint64_t> bits_;
};
