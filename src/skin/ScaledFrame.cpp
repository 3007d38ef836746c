#include "skin/ScaledFrame.h"

#include <algorithm>
#include <cstring>

#include "skin/PixelOver.h"

ScaledFrame::ScaledFrame(AnimationColunm& source, int width, int height)
    : name_(source.Name()),
      width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      sourceWidth_(source.Width()),
      sourceHeight_(source.Height()) {
  Bitmap picture(width_, height_);
  source.Draw(picture, Rect{0, 0, width_, height_});
  rowStarts_.reserve(static_cast<std::size_t>(height_) + 1);
  for (int y = 0; y < height_; ++y) {
    rowStarts_.push_back(static_cast<std::uint32_t>(runs_.size()));
    const std::uint8_t* row = picture.Row(y);
    int x = 0;
    while (x < width_) {
      std::uint32_t pixel;
      std::memcpy(&pixel, row + x * 4, 4);
      if (pixel == 0) {
        ++x;
        continue;
      }
      const bool opaque = row[x * 4 + 3] == 255;
      const int start = x;
      while (x < width_) {
        std::memcpy(&pixel, row + x * 4, 4);
        if (pixel == 0 || (row[x * 4 + 3] == 255) != opaque) break;
        ++x;
      }
      runs_.push_back(Run{start, x - start, opaque});
      pixels_.insert(pixels_.end(), row + start * 4, row + x * 4);
    }
  }
  rowStarts_.push_back(static_cast<std::uint32_t>(runs_.size()));
  runs_.shrink_to_fit();
  pixels_.shrink_to_fit();
}

void ScaledFrame::Draw(Bitmap& target) const {
  const int rows = std::min(height_, target.Height());
  const int right = target.Width();
  const std::uint8_t* from = pixels_.data();
  for (int y = 0; y < rows; ++y) {
    std::uint8_t* row = target.Row(y);
    for (std::uint32_t r = rowStarts_[static_cast<std::size_t>(y)];
         r < rowStarts_[static_cast<std::size_t>(y) + 1]; ++r) {
      const Run& run = runs_[r];
      const int length = std::min(run.length, right - run.x);
      if (length > 0) {
        std::uint8_t* to = row + run.x * 4;
        if (run.opaque) {
          std::memcpy(to, from, static_cast<std::size_t>(length) * 4);
        } else {
          for (int i = 0; i < length; ++i) PixelOver(from + i * 4, to + i * 4);
        }
      }
      from += static_cast<std::size_t>(run.length) * 4;
    }
  }
}

std::size_t ScaledFrame::Bytes() const {
  return sizeof(*this) + name_.capacity() + rowStarts_.capacity() * sizeof(std::uint32_t) +
         runs_.capacity() * sizeof(Run) + pixels_.capacity();
}
