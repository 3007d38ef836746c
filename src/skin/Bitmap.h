#pragma once
// A 32-bit bitmap with premultiplied alpha, bytes blue, green, red, alpha, rows top to bottom
// without padding. What layered windows show and what every IDrawAble draws into.
#include <cstdint>
#include <utility>
#include <vector>

class Bitmap {
 public:
  Bitmap() = default;
  // Fully transparent (all zero) pixels.
  Bitmap(int width, int height)
      : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height * 4, 0) {}

  // Takes pixels already in the bitmap's layout (width * height * 4 bytes).
  Bitmap(int width, int height, std::vector<std::uint8_t> pixels)
      : width_(width), height_(height), pixels_(std::move(pixels)) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Pitch() const { return width_ * 4; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  std::uint8_t* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * Pitch(); }
  const std::uint8_t* Row(int y) const {
    return pixels_.data() + static_cast<std::size_t>(y) * Pitch();
  }
  std::vector<std::uint8_t>& Pixels() { return pixels_; }
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
};
