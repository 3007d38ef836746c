/*
 * Loads a named PNG resource and draws it at whatever size is asked, by nearest-pixel sampling.
 * The constructor premultiplies the colours by alpha and keeps either palette indices or a BGRA
 * bitmap; a non-empty index array is what later marks the image as indexed. Sample turns a
 * rectangle into clipped source columns and rows, which Draw, Blend and SampleIndices then walk,
 * so they all pick the same source pixels. Expanded produces a full bitmap from either form.
 */
#include "skin/AnimationColunm.h"

#include <algorithm>
#include <cstring>

#include "services/PngDecoder.h"
#include "services/ResourceRegistry.h"
#include "skin/PixelOver.h"

namespace {

// Where a source pixel comes from for each target pixel of a blend, after clipping.
struct Sampling {
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  std::vector<int> column;  // source column for each target column from x0
  std::vector<int> row;     // source row for each target row from y0
};

// Nearest-pixel sampling: the centre of each target pixel mapped back into the source. False
// when nothing of the rectangle falls inside the target.
bool Sample(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight, const Rect& rect,
            Sampling& s) {
  const int width = rect.Width();
  const int height = rect.Height();
  if (sourceWidth <= 0 || sourceHeight <= 0 || width <= 0 || height <= 0) return false;
  s.x0 = std::max(rect.left, 0);
  s.x1 = std::min(rect.right, targetWidth);
  s.y0 = std::max(rect.top, 0);
  s.y1 = std::min(rect.bottom, targetHeight);
  if (s.x0 >= s.x1 || s.y0 >= s.y1) return false;
  for (int x = s.x0; x < s.x1; ++x) {
    // Measured from rect.left, not x0, so clipping never shifts the picture. Doubling keeps the
    // half-pixel centre in integers: a source 2 wide shown 4 wide gives 2/8, 6/8, 10/8, 14/8, that
    // is columns 0, 0, 1, 1. The result stays below sourceWidth, so no clamp is needed.
    s.column.push_back(
        static_cast<int>(((2LL * (x - rect.left) + 1) * sourceWidth) / (2LL * width)));
  }
  for (int y = s.y0; y < s.y1; ++y) {
    s.row.push_back(static_cast<int>(((2LL * (y - rect.top) + 1) * sourceHeight) / (2LL * height)));
  }
  return true;
}

}  // namespace

AnimationColunm::AnimationColunm(const ResourceRegistry& resources, const PngDecoder& png,
                                 std::string name, int duration)
    : duration_(duration), name_(std::move(name)) {
  auto bytes = resources.Find("PNG", name_);
  if (!bytes) return;
  DecodedImage decoded;
  if (!png.Decode(*bytes, decoded) || decoded.width <= 0 || decoded.height <= 0) return;
  const std::size_t pixels = static_cast<std::size_t>(decoded.width) * decoded.height;
  if (decoded.indexed) {
    // The drawing loops index by width and height without bounds checks, so an array of another
    // size is refused here.
    if (decoded.indices.size() != pixels) return;
    // Premultiplying each palette entry once gives every pixel exactly what premultiplying the
    // expanded pixels would.
    palette_ = decoded.palette;
    Premultiply(palette_.data(), 256);
    indices_ = std::move(decoded.indices);
  } else {
    if (decoded.bgra.size() != pixels * 4) return;
    Premultiply(decoded.bgra.data(), pixels);
    bgra_ = Bitmap(decoded.width, decoded.height, std::move(decoded.bgra));
  }
  // Set last, so an image that was refused above never takes on the decoded size.
  width_ = decoded.width;
  height_ = decoded.height;
}

void AnimationColunm::Draw(Bitmap& target, const Rect& rect) {
  if (indices_.empty()) {
    Blend(bgra_, target, rect);
    return;
  }
  Sampling s;
  if (!Sample(width_, height_, target.Width(), target.Height(), rect, s)) return;
  for (int y = s.y0; y < s.y1; ++y) {
    const std::uint8_t* from =
        indices_.data() +
        static_cast<std::size_t>(s.row[static_cast<std::size_t>(y - s.y0)]) * width_;
    std::uint8_t* to = target.Row(y) + s.x0 * 4;
    for (int column : s.column) {
      PixelOver(palette_.data() + from[column] * 4, to);
      to += 4;
    }
  }
}

bool AnimationColunm::SampleIndices(int width, int height, std::vector<std::uint8_t>& out) const {
  Sampling s;
  // The rectangle is the whole target, so nothing is clipped and the loops write exactly width *
  // height indices. On false, `out` is left as it was.
  if (indices_.empty() || !Sample(width_, height_, width, height, Rect{0, 0, width, height}, s)) {
    return false;
  }
  out.resize(static_cast<std::size_t>(width) * height);
  std::uint8_t* to = out.data();
  for (int source : s.row) {
    const std::uint8_t* from = indices_.data() + static_cast<std::size_t>(source) * width_;
    for (int column : s.column) *to++ = from[column];
  }
  return true;
}

Bitmap AnimationColunm::Expanded() const {
  if (indices_.empty()) return bgra_;
  Bitmap bitmap(width_, height_);
  std::uint8_t* to = bitmap.Pixels().data();
  for (std::uint8_t index : indices_) {
    // The palette is already premultiplied, so the copy matches the form of bgra_.
    std::memcpy(to, palette_.data() + index * 4, 4);
    to += 4;
  }
  return bitmap;
}

void AnimationColunm::Premultiply(std::uint8_t* bgra, std::size_t pixelCount) {
  for (std::size_t i = 0; i < pixelCount; ++i, bgra += 4) {
    unsigned a = bgra[3];
    // Opaque pixels must skip the rounding below: 255 at alpha 255 would become (65025 + 128) >> 8
    // = 254. At alpha 128 it gives 128, and at alpha 0 every colour becomes 0.
    if (a == 255) continue;
    bgra[0] = static_cast<std::uint8_t>((bgra[0] * a + 128) >> 8);
    bgra[1] = static_cast<std::uint8_t>((bgra[1] * a + 128) >> 8);
    bgra[2] = static_cast<std::uint8_t>((bgra[2] * a + 128) >> 8);
  }
}

void AnimationColunm::Blend(const Bitmap& source, Bitmap& target, const Rect& rect) {
  Sampling s;
  if (!Sample(source.Width(), source.Height(), target.Width(), target.Height(), rect, s)) return;
  for (int y = s.y0; y < s.y1; ++y) {
    const std::uint8_t* from = source.Row(s.row[static_cast<std::size_t>(y - s.y0)]);
    // Starts at the first visible column, the one s.column[0] was computed for.
    std::uint8_t* to = target.Row(y) + s.x0 * 4;
    for (int column : s.column) {
      PixelOver(from + column * 4, to);
      to += 4;
    }
  }
}
