#include "platform/qt/AlphaMask.h"

#include <QRect>
#include <algorithm>
#include <cstring>

AlphaMask::AlphaMask(const Bitmap& picture)
    : width_(picture.Width()),
      height_(picture.Height()),
      wordsPerRow_((picture.Width() + 63) / 64) {
  bits_.assign(static_cast<std::size_t>(wordsPerRow_) * height_, 0);
  for (int y = 0; y < height_; ++y) TakeRow(picture, y);
  FindAny();
}

void AlphaMask::Retake(const Bitmap& picture, int top, int bottom) {
  for (int y = std::max(top, 0); y <= bottom && y < height_; ++y) TakeRow(picture, y);
  any_ = false;
  FindAny();
}

void AlphaMask::TakeRow(const Bitmap& picture, int y) {
  std::uint64_t* row = bits_.data() + static_cast<std::size_t>(y) * wordsPerRow_;
  std::fill(row, row + wordsPerRow_, std::uint64_t{0});
  const std::uint8_t* pixels = picture.Row(y);
  // Taken at every present, over a picture that is mostly transparent: eight pixels whose alpha
  // bytes are all 0 are passed over in one test.
  constexpr std::uint64_t kAlphas = 0xFF000000FF000000;
  int x = 0;
  while (x < width_) {
    if (x + 8 <= width_) {
      std::uint64_t eight[4];
      std::memcpy(eight, pixels + x * 4, sizeof eight);
      if (((eight[0] | eight[1] | eight[2] | eight[3]) & kAlphas) == 0) {
        x += 8;
        continue;
      }
    }
    const int end = std::min(x + 8, width_);
    for (; x < end; ++x) {
      if (pixels[x * 4 + 3] != 0) row[x / 64] |= std::uint64_t{1} << (x % 64);
    }
  }
}

AlphaMask::AlphaMask(const Bitmap& picture, int width, int height)
    : width_(width), height_(height), wordsPerRow_((width + 63) / 64) {
  bits_.assign(static_cast<std::size_t>(wordsPerRow_) * height_, 0);
  // A window pixel takes the mouse when any device pixel it covers is not transparent.
  for (int y = 0; y < height_; ++y) {
    const int y0 = y * picture.Height() / height_;
    const int y1 = std::max(y0 + 1, (y + 1) * picture.Height() / height_);
    std::uint64_t* row = bits_.data() + static_cast<std::size_t>(y) * wordsPerRow_;
    for (int x = 0; x < width_; ++x) {
      const int x0 = x * picture.Width() / width_;
      const int x1 = std::max(x0 + 1, (x + 1) * picture.Width() / width_);
      bool opaque = false;
      for (int py = y0; py < y1 && py < picture.Height() && !opaque; ++py) {
        for (int px = x0; px < x1 && px < picture.Width(); ++px) {
          if (picture.Row(py)[px * 4 + 3] != 0) {
            opaque = true;
            break;
          }
        }
      }
      if (opaque) row[x / 64] |= std::uint64_t{1} << (x % 64);
    }
  }
  FindAny();
}

void AlphaMask::FindAny() {
  for (std::uint64_t word : bits_) {
    if (word != 0) {
      any_ = true;
      break;
    }
  }
}

bool AlphaMask::Contains(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  return (bits_[static_cast<std::size_t>(y) * wordsPerRow_ + x / 64] >> (x % 64)) & 1;
}

QRegion AlphaMask::Region() const {
  // Rows with the same runs as the row above extend its rectangles instead of adding new ones,
  // which keeps the region (and the X shape built from it) small for smooth pictures. Bands of
  // rows, each with its runs left to right, are the sorted, disjoint form QRegion keeps, so the
  // rectangles are handed over as they are instead of being united one by one.
  std::vector<QRect> done;
  std::vector<QRect> open;
  // Runs are found a 64-pixel word at a time: most words are all clear or all set.
  auto runsOf = [&](int y) {
    std::vector<std::pair<int, int>> runs;
    const std::uint64_t* row = bits_.data() + static_cast<std::size_t>(y) * wordsPerRow_;
    int start = -1;
    for (int w = 0; w < wordsPerRow_; ++w) {
      const std::uint64_t word = row[w];
      if ((start < 0 && word == 0) || (start >= 0 && word == ~std::uint64_t{0})) continue;
      for (int bit = 0; bit < 64; ++bit) {
        const bool set = (word >> bit) & 1;
        const int x = w * 64 + bit;
        if (set && start < 0) start = x;
        if (!set && start >= 0) {
          runs.emplace_back(start, x);
          start = -1;
        }
      }
    }
    if (start >= 0) runs.emplace_back(start, width_);
    return runs;
  };
  std::vector<std::pair<int, int>> previous;
  for (int y = 0; y <= height_; ++y) {
    std::vector<std::pair<int, int>> runs = y < height_ ? runsOf(y) : decltype(runs){};
    if (runs == previous) {
      for (QRect& r : open) r.setBottom(y);
      continue;
    }
    done.insert(done.end(), open.begin(), open.end());
    open.clear();
    for (auto [start, end] : runs) open.emplace_back(start, y, end - start, 1);
    previous = std::move(runs);
  }
  QRegion region;
  region.setRects(done.data(), static_cast<int>(done.size()));
  return region;
}
