#include "skin/ScaledFrame.h"

#include <gtest/gtest.h>

#include <deque>

#include "platform/posix/SpngDecoder.h"
#include "services/ResourceRegistry.h"
#include "support/PngFixture.h"

namespace {

class ScaledFrameTest : public ::testing::Test {
 protected:
  AnimationColunm Frame(const std::string& name, std::vector<std::uint8_t> bytes) {
    stored.push_back(std::move(bytes));
    registry.Add("PNG", name, stored.back());
    return AnimationColunm(registry, png, name, 100);
  }
  // A 7 x 5 picture with every kind of pixel: transparent, half-transparent (with a colour that
  // premultiplies to something else), opaque, in runs that start and end at the edges.
  AnimationColunm Mixed() {
    std::vector<std::uint8_t> indices = {
        0, 0, 1, 2, 2, 1, 0,  //
        2, 2, 2, 0, 0, 3, 3,  //
        0, 0, 0, 0, 0, 0, 0,  //
        1, 0, 1, 0, 1, 0, 1,  //
        3, 3, 3, 3, 3, 3, 3,
    };
    return Frame(
        "mixed",
        fixture::PalettePng(
            7, 5, {{0, 255, 0, 0}, {255, 255, 255, 128}, {200, 10, 40, 255}, {90, 60, 30, 200}},
            indices));
  }
  std::deque<std::vector<std::uint8_t>> stored;
  MapResourceRegistry registry;
  SpngDecoder png;
};

// A background that a blend changes visibly, so blending and copying cannot be confused.
Bitmap Background(int width, int height) {
  Bitmap target(width, height);
  for (std::size_t i = 0; i < target.Pixels().size(); ++i) {
    target.Pixels()[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 180 : 37 * i % 150);
  }
  return target;
}

// More colours than a palette of 256 holds, with every alpha, over a transparent border.
std::vector<std::uint8_t> GradientPixels(int width, int height) {
  std::vector<fixture::Rgba> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool border = x == 0 || y == 0;
      pixels.push_back({static_cast<std::uint8_t>(x * 13), static_cast<std::uint8_t>(y * 11),
                        static_cast<std::uint8_t>(x * y),
                        static_cast<std::uint8_t>(border ? 0 : (x * 7 + y * 29) % 256)});
    }
  }
  return fixture::RgbaPng(width, height, pixels);
}

TEST_F(ScaledFrameTest, DrawsTheBytesTheDecodedImageDrawsAtEverySize) {
  struct Case {
    int width, height;     // the frame's shown size
    int targetW, targetH;  // the picture it is drawn into
  } cases[] = {
      {7, 5, 7, 5},      // one to one
      {3, 2, 3, 2},      // reduced, proportions changed
      {15, 11, 15, 11},  // enlarged
      {7, 5, 4, 3},      // a picture smaller than the frame: clipped
      {5, 4, 9, 8},      // a picture larger than the frame: the rest untouched
      {0, 0, 4, 4},      // nothing to show
      {40, 30, 40, 30},  // the gradient at its own size
  };
  // A palette frame (kept as indices) and one of many colours (kept as pixels).
  AnimationColunm images[] = {Mixed(), Frame("gradient", GradientPixels(40, 30))};
  for (AnimationColunm& image : images) {
    for (const Case& c : cases) {
      Bitmap expected = Background(c.targetW, c.targetH);
      image.Draw(expected, Rect{0, 0, c.width, c.height});
      Bitmap drawn = Background(c.targetW, c.targetH);
      const ScaledFrame frame(image, c.width, c.height);
      frame.Draw(drawn);
      EXPECT_EQ(drawn.Pixels(), expected.Pixels())
          << image.Name() << " " << c.width << "x" << c.height << " into " << c.targetW << "x"
          << c.targetH;
      EXPECT_EQ(frame.SourceWidth(), image.Width());
      EXPECT_EQ(frame.SourceHeight(), image.Height());
    }
  }
}

TEST_F(ScaledFrameTest, KeepsOnlyThePixelsThatShow) {
  // 300 x 210 like the mascot's middle size, with a figure over a tenth of it: in two colours a
  // byte a pixel, in many colours four.
  std::vector<std::uint8_t> indices(300 * 210, 0);
  std::vector<fixture::Rgba> many(300 * 210, {0, 0, 0, 0});
  for (int y = 60; y < 200; ++y) {
    for (int x = 180; x < 225; ++x) {
      indices[static_cast<std::size_t>(y) * 300 + x] = 1;
      many[static_cast<std::size_t>(y) * 300 + x] = {static_cast<std::uint8_t>(x),
                                                     static_cast<std::uint8_t>(y), 0, 255};
    }
  }
  struct Case {
    const char* name;
    std::vector<std::uint8_t> png;
    std::size_t bytesAPixel;
  } cases[] = {
      {"two colours", fixture::PalettePng(300, 210, {{0, 0, 0, 0}, {9, 8, 7, 255}}, indices), 1},
      {"many colours", fixture::RgbaPng(300, 210, many), 4},
  };
  const std::size_t full = 300 * 210 * 4;
  for (Case& c : cases) {
    AnimationColunm image = Frame(c.name, std::move(c.png));
    const ScaledFrame frame(image, 300, 210);
    const std::size_t shown = 140 * 45 * c.bytesAPixel;
    EXPECT_GE(frame.Bytes(), shown) << c.name;
    EXPECT_LT(frame.Bytes(), shown + full / 20) << c.name;
  }

  AnimationColunm missing(registry, png, "no such image", 100);
  const ScaledFrame empty(missing, 300, 210);
  EXPECT_LT(empty.Bytes(), full / 100);
  Bitmap target = Background(3, 3);
  const auto before = target.Pixels();
  empty.Draw(target);
  EXPECT_EQ(target.Pixels(), before);
}

}  // namespace
