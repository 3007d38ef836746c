#include "platform/qt/AlphaMask.h"

#include <QRect>
#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
  int x = 0;
#if defined(__SSE2__)
  // Taken at every changed frame: sixteen pixels' alpha bytes are gathered into sixteen bits at
  // once (x stays a multiple of 16, so they never straddle two words).
  const __m128i zero = _mm_setzero_si128();
  for (; x + 16 <= width_; x += 16) {
    const auto* four = reinterpret_cast<const __m128i*>(pixels + x * 4);
    const __m128i a = _mm_srli_epi32(_mm_loadu_si128(four), 24);
    const __m128i b = _mm_srli_epi32(_mm_loadu_si128(four + 1), 24);
    const __m128i c = _mm_srli_epi32(_mm_loadu_si128(four + 2), 24);
    const __m128i d = _mm_srli_epi32(_mm_loadu_si128(four + 3), 24);
    const __m128i alphas = _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d));
    const auto clear = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(alphas, zero)));
    row[x / 64] |= std::uint64_t{~clear & 0xFFFFu} << (x % 64);
  }
#endif
  for (; x < width_; ++x) {
    if (pixels[x * 4 + 3] != 0) row[x / 64] |= std::uint64_t{1} << (x % 64);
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
  // Runs are found from one edge to the next: a word's next set or clear bit is counted, not
  // searched for bit by bit.
  auto runsOf = [&](int y) {
    std::vector<std::pair<int, int>> runs;
    const std::uint64_t* row = bits_.data() + static_cast<std::size_t>(y) * wordsPerRow_;
    int start = -1;
    for (int w = 0; w < wordsPerRow_; ++w) {
      const std::uint64_t word = row[w];
      int bit = 0;
      while (bit < 64) {
        // The bits still to look at that would end what is open: set ones outside a run, clear
        // ones inside.
        const std::uint64_t edges = (start < 0 ? word : ~word) >> bit;
        if (edges == 0) break;
        bit += std::countr_zero(edges);
        if (start < 0) {
          start = w * 64 + bit;
        } else {
          runs.emplace_back(start, w * 64 + bit);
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
