#pragma once
// A frame image at the size it is shown, kept compact: a mascot frame is mostly transparent, so
// only the runs of pixels that show are stored, row by row, and as the frames are palette images
// with their few colours, each pixel is one byte into a premultiplied palette when the frame has
// at most 256 of them. Drawing it copies or blends those runs and decodes and scales nothing.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "skin/AnimationColunm.h"
#include "skin/Bitmap.h"

class ScaledFrame {
 public:
  // `source` scaled to width x height: the pixels AnimationColunm::Draw gives into a
  // transparent picture of that size.
  ScaledFrame(AnimationColunm& source, int width, int height);

  // Over the target from its origin, clipped to it: the same bytes as drawing the source there.
  void Draw(Bitmap& target) const;

  const std::string& Name() const { return name_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The decoded image's own size (0 x 0 for a missing one).
  int SourceWidth() const { return sourceWidth_; }
  int SourceHeight() const { return sourceHeight_; }
  // The memory it takes.
  std::size_t Bytes() const;

 private:
  // Pixels that are not fully transparent, side by side in one row; an opaque run is copied
  // whole, the others blended pixel by pixel.
  struct Run {
    std::int32_t x;
    std::int32_t length;
    bool opaque;
  };

  std::string name_;
  int width_;
  int height_;
  int sourceWidth_;
  int sourceHeight_;
  template <typename PixelAt>
  void DrawRuns(Bitmap& target, PixelAt pixelAt) const;
  // The runs of a palette image from its indices sampled to the size.
  void TakeIndices(const std::vector<std::uint8_t>& indices,
                   const std::array<std::uint8_t, 1024>& palette);
  // The runs of any image, from a picture it is drawn into.
  void TakeDrawn(AnimationColunm& source);

  std::vector<std::uint32_t> rowStarts_;  // each row's first run in runs_, then the end
  std::vector<Run> runs_;
  // The runs' pixels in run order: premultiplied BGRA, or (with a palette) one index each.
  std::vector<std::uint8_t> pixels_;
  std::vector<std::uint8_t> palette_;  // 4 bytes an entry; empty when pixels_ holds BGRA
};
