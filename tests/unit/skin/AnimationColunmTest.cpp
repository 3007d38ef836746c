/*
 * Pins down how a stored PNG becomes premultiplied BGRA pixels and how these are drawn. The
 * fixture puts generated PNGs into a registry, from which AnimationColunm looks up and decodes its
 * image by name. The Blend tests skip decoding and work on bitmaps made in memory, checking exact
 * copies, reduction, source-over and clipping.
 */
#include "skin/AnimationColunm.h"

#include <gtest/gtest.h>

#include <deque>

#include "platform/posix/SpngDecoder.h"
#include "services/ResourceRegistry.h"
#include "support/PngFixture.h"

namespace {

// The table fixes exact bytes, not just a close result: 255 * 254 / 255 is 254 in exact
// arithmetic, yet 253 is required. Full alpha leaves the colour alone, and 100 at alpha 1 drops to
// 0.
TEST(AnimationColunm, PremultipliesAsTheOriginalDid) {
  struct Case {
    std::uint8_t colour, alpha, expected;
  } cases[] = {
      {200, 0, 0}, {255, 128, 128}, {255, 254, 253}, {201, 255, 201}, {100, 1, 0}, {255, 1, 1},
  };
  for (const auto& c : cases) {
    std::uint8_t pixel[4] = {c.colour, c.colour, c.colour, c.alpha};
    AnimationColunm::Premultiply(pixel, 1);
    EXPECT_EQ(pixel[0], c.expected) << int(c.colour) << "/" << int(c.alpha);
    EXPECT_EQ(pixel[2], c.expected);
    EXPECT_EQ(pixel[3], c.alpha);
  }
}

class AnimationColunmDecode : public ::testing::Test {
 protected:
  void Add(std::string name, std::vector<std::uint8_t> bytes) {
    stored.push_back(std::move(bytes));
    registry.Add("PNG", std::move(name), stored.back());
  }
  // A deque's push_back leaves references to earlier elements valid. Declared before the registry,
  // the bytes also outlive it.
  std::deque<std::vector<std::uint8_t>> stored;
  MapResourceRegistry registry;
  SpngDecoder png;
};

TEST_F(AnimationColunmDecode, ExpandsPaletteTransparencyToPremultipliedBgra) {
  // Palette: opaque red, half-transparent white, fully transparent green.
  Add("\x96\xda\x83\x70\x83\x60"
      "01",
      fixture::PalettePng(3, 1, {{255, 0, 0, 255}, {255, 255, 255, 128}, {0, 255, 0, 0}},
                          {0, 1, 2}));
  // The name is split in two because a hex escape takes in all hex digits that follow: joined,
  // \x60 and 01 would read as \x6001.
  AnimationColunm frame(registry, png,
                        "\x96\xda\x83\x70\x83\x60"
                        "01",
                        100);
  ASSERT_EQ(frame.Width(), 3);
  ASSERT_EQ(frame.Height(), 1);
  // Blue comes first: red becomes 0, 0, 255, 255; white at alpha 128 becomes four times 128;
  // transparent green loses its colour.
  const std::vector<std::uint8_t> expected = {0, 0, 255, 255, 128, 128, 128, 128, 0, 0, 0, 0};
  EXPECT_EQ(frame.Expanded().Pixels(), expected);
  EXPECT_EQ(frame.Duration(), 100);
}

TEST_F(AnimationColunmDecode, PremultipliesRgbaImagesToo) {
  Add("rgba", fixture::RgbaPng(2, 1, {{255, 0, 0, 255}, {255, 255, 255, 254}}));
  AnimationColunm frame(registry, png, "rgba", 0);
  const std::vector<std::uint8_t> expected = {0, 0, 255, 255, 253, 253, 253, 254};
  EXPECT_EQ(frame.Expanded().Pixels(), expected);
  // Drawn into an empty target at its own size, an image comes out unchanged.
  Bitmap target(2, 1);
  frame.Draw(target, Rect{0, 0, 2, 1});
  EXPECT_EQ(target.Pixels(), expected);
}

TEST_F(AnimationColunmDecode, MissingOrBrokenResourceDrawsNothing) {
  Add("broken", {0x89, 'P', 'N', 'G', 1, 2, 3});
  for (const char* name : {"absent", "broken"}) {
    AnimationColunm frame(registry, png, name, 7000);
    EXPECT_TRUE(frame.Empty());
    EXPECT_EQ(frame.Duration(), 7000);
    EXPECT_EQ(frame.Name(), name);
    Bitmap target(4, 4);
    target.Pixels().assign(target.Pixels().size(), 77);
    frame.Draw(target, Rect{0, 0, 4, 4});
    // 4 x 4 pixels of 4 bytes: the target is left as it was, not cleared.
    EXPECT_EQ(target.Pixels(), std::vector<std::uint8_t>(64, 77));
  }
}

TEST_F(AnimationColunmDecode, ResourceNamesIgnoreAsciiCaseOnly) {
  Add("Sall20", fixture::SolidPng(1, 1, {1, 2, 3, 255}));
  EXPECT_FALSE(AnimationColunm(registry, png, "SALL20", 0).Empty());
  EXPECT_TRUE(AnimationColunm(registry, png, "SALL21", 0).Empty());
}

// Each opaque pixel records where it came from: column, row and their exclusive or, each cut to 8
// bits, so column 300 is stored as 44.
Bitmap Gradient(int width, int height) {
  Bitmap bitmap(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = bitmap.Row(y) + x * 4;
      p[0] = static_cast<std::uint8_t>(x);
      p[1] = static_cast<std::uint8_t>(y);
      p[2] = static_cast<std::uint8_t>(x ^ y);
      p[3] = 255;
    }
  }
  return bitmap;
}

TEST(AnimationColunmBlend, SameSizeCopiesExactly) {
  Bitmap source = Gradient(609, 421);
  Bitmap target(609, 421);
  AnimationColunm::Blend(source, target, Rect{0, 0, 609, 421});
  EXPECT_EQ(target.Pixels(), source.Pixels());
}

TEST(AnimationColunmBlend, ShrinksByTakingNearestPixels) {
  Bitmap source = Gradient(8, 4);
  Bitmap target(4, 2);
  AnimationColunm::Blend(source, target, Rect{0, 0, 4, 2});
  // Each target pixel takes a source pixel from its own 2 x 2 block, never a mix.
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) {
      const std::uint8_t* p = target.Row(y) + x * 4;
      EXPECT_EQ(p[0] / 2, x);
      EXPECT_EQ(p[1] / 2, y);
      // Ties the channels to one source position: column 5, row 2 must carry 7.
      EXPECT_EQ(p[2], p[0] ^ p[1]);
      EXPECT_EQ(p[3], 255);
    }
  }
  // Scaling to a preset size fills the whole target.
  Bitmap frame = Gradient(609, 421);
  for (auto [w, h] : {std::pair{300, 210}, std::pair{150, 105}}) {
    Bitmap small(w, h);
    AnimationColunm::Blend(frame, small, Rect{0, 0, w, h});
    EXPECT_EQ(small.Row(0)[3], 255);
    EXPECT_EQ(small.Row(h - 1)[(w - 1) * 4 + 3], 255);
  }
}

TEST(AnimationColunmBlend, IsPremultipliedSourceOverClippedToTheTarget) {
  Bitmap source(1, 1);
  const std::uint8_t half[4] = {64, 0, 128, 128};  // premultiplied half-transparent purple
  std::copy(half, half + 4, source.Row(0));
  Bitmap target(2, 1);
  const std::uint8_t below[4] = {0, 200, 0, 255};
  std::copy(below, below + 4, target.Row(0));
  AnimationColunm::Blend(source, target, Rect{0, 0, 1, 1});
  // Alpha follows the same sum: 128 + 255 * 127 / 255 = 255.
  const std::uint8_t expected[4] = {64, 100, 128, 255};  // 200 * 127 / 255 rounds to 100
  EXPECT_TRUE(std::equal(expected, expected + 4, target.Row(0)));
  // A rectangle hanging off the target draws only the part inside it.
  AnimationColunm::Blend(Gradient(4, 4), target, Rect{-2, 0, 2, 1});
  // The rectangle spans columns -2 to 2, so its right half covers both target pixels, including
  // the second, which the first blend did not reach.
  EXPECT_EQ(target.Row(0)[4 + 3], 255);
}

}  // namespace
