/*
 * Turns a frame image into runs of visible pixels once, in the constructor, and replays those runs
 * on each draw. A palette image gives its runs from sampled indices; any other is drawn into a
 * temporary picture and scanned. Both ways fill rowStarts_, runs_ and pixels_ in the same row
 * order, and DrawRuns relies on that order to find a run's pixels without a stored offset. Whether
 * palette_ is empty tells Draw how to read pixels_.
 */
#include "skin/ScaledFrame.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

#include "skin/PixelOver.h"

ScaledFrame::ScaledFrame(AnimationColunm& source, int width, int height)
    : name_(source.Name()),
      width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      sourceWidth_(source.Width()),
      sourceHeight_(source.Height()) {
  rowStarts_.reserve(static_cast<std::size_t>(height_) + 1);
  std::vector<std::uint8_t> sampled;
  if (source.SampleIndices(width_, height_, sampled)) {
    TakeIndices(sampled, source.Palette());
  } else {
    TakeDrawn(source);
  }
}

void ScaledFrame::TakeIndices(const std::vector<std::uint8_t>& indices,
                              const std::array<std::uint8_t, 1024>& palette) {
  // A palette image sampled to the size is already what drawing it over nothing gives: each pixel
  // its premultiplied entry. The runs come straight from the indices, with no picture drawn and
  // no colour looked up; the entries used are renumbered as they are first met.
  std::array<bool, 256> shows{};
  std::array<bool, 256> opaque{};
  for (std::size_t i = 0; i < 256; ++i) {
    std::uint32_t value;
    std::memcpy(&value, palette.data() + i * 4, 4);
    // An entry shows unless all four of its bytes are zero, so one with colour but no alpha still
    // counts, as PixelOver adds its colour too.
    shows[i] = value != 0;
    opaque[i] = palette[i * 4 + 3] == 255;
  }
  // Sixteen bits hold the new numbers 0 to 255 as well as -1 for an entry not met yet. If the
  // visible pixels use entries 7, 3, 7, they become 0, 1, 0 and palette_ holds two entries, 8
  // bytes.
  std::array<std::int16_t, 256> kept;
  kept.fill(-1);
  for (int y = 0; y < height_; ++y) {
    rowStarts_.push_back(static_cast<std::uint32_t>(runs_.size()));
    const std::uint8_t* row = indices.data() + static_cast<std::size_t>(y) * width_;
    int x = 0;
    while (x < width_) {
      if (!shows[row[x]]) {
        ++x;
        continue;
      }
      // A run ends at a transparent pixel or where opacity changes: a row of one transparent, two
      // opaque and one half-transparent pixel gives the runs {1, 2, true} and {3, 1, false}.
      const bool runOpaque = opaque[row[x]];
      const int start = x;
      for (; x < width_ && shows[row[x]] && opaque[row[x]] == runOpaque; ++x) {
        const std::uint8_t index = row[x];
        if (kept[index] < 0) {
          kept[index] = static_cast<std::int16_t>(palette_.size() / 4);
          palette_.insert(palette_.end(), palette.data() + index * 4,
                          palette.data() + index * 4 + 4);
        }
        pixels_.push_back(static_cast<std::uint8_t>(kept[index]));
      }
      runs_.push_back(Run{start, x - start, runOpaque});
    }
  }
  // The closing entry lets the last row find its end as the others do. With two runs in row 0,
  // none in row 1 and one in row 2, rowStarts_ is 0, 2, 2, 3.
  rowStarts_.push_back(static_cast<std::uint32_t>(runs_.size()));
  runs_.shrink_to_fit();
  pixels_.shrink_to_fit();
}

void ScaledFrame::TakeDrawn(AnimationColunm& source) {
  Bitmap picture(width_, height_);
  source.Draw(picture, Rect{0, 0, width_, height_});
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
  // The same pixels as indices, when they have few enough values: a quarter of the memory. Only
  // the few images stored in 32 bits come this way; palette images take their own indices.
  std::unordered_map<std::uint32_t, std::uint8_t> index;
  std::vector<std::uint8_t> indices;
  indices.reserve(pixels_.size() / 4);
  for (std::size_t i = 0; i < pixels_.size(); i += 4) {
    std::uint32_t value;
    std::memcpy(&value, pixels_.data() + i, 4);
    // The number is the map's size before the insertion, so values are numbered from 0 in the
    // order of palette_. For the 257th value it would wrap to 0, but the check below then gives up
    // the palette while pixels_ is still BGRA.
    auto [entry, added] = index.try_emplace(value, static_cast<std::uint8_t>(index.size()));
    if (added && index.size() > 256) {
      palette_.clear();
      palette_.shrink_to_fit();
      pixels_.shrink_to_fit();
      return;
    }
    if (added) palette_.insert(palette_.end(), pixels_.data() + i, pixels_.data() + i + 4);
    indices.push_back(entry->second);
  }
  pixels_ = std::move(indices);
  pixels_.shrink_to_fit();
}

template <typename PixelAt>
void ScaledFrame::DrawRuns(Bitmap& target, PixelAt pixelAt) const {
  const int rows = std::min(height_, target.Height());
  const int right = target.Width();
  std::size_t from = 0;  // the first pixel of the run, counted over all runs
  for (int y = 0; y < rows; ++y) {
    std::uint8_t* row = target.Row(y);
    for (std::uint32_t r = rowStarts_[static_cast<std::size_t>(y)];
         r < rowStarts_[static_cast<std::size_t>(y) + 1]; ++r) {
      const Run& run = runs_[r];
      const int length = std::min(run.length, right - run.x);
      std::uint8_t* to = row + run.x * 4;
      for (int i = 0; i < length; ++i, to += 4) {
        const std::uint8_t* pixel = pixelAt(from + static_cast<std::size_t>(i));
        if (run.opaque) {
          std::memcpy(to, pixel, 4);
        } else {
          PixelOver(pixel, to);
        }
      }
      // Advances by the full length even when the run was clipped, or later runs would read the
      // wrong pixels.
      from += static_cast<std::size_t>(run.length);
    }
  }
}

void ScaledFrame::Draw(Bitmap& target) const {
  if (palette_.empty()) {
    DrawRuns(target, [this](std::size_t i) { return pixels_.data() + i * 4; });
  } else {
    DrawRuns(target, [this](std::size_t i) { return palette_.data() + pixels_[i] * 4; });
  }
}

std::size_t ScaledFrame::Bytes() const {
  return sizeof(*this) + name_.capacity() + rowStarts_.capacity() * sizeof(std::uint32_t) +
         runs_.capacity() * sizeof(Run) + pixels_.capacity() + palette_.capacity();
}
