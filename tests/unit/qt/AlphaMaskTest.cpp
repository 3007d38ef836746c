#include "platform/qt/AlphaMask.h"

#include <gtest/gtest.h>

#include <QRect>
#include <algorithm>

namespace {

Bitmap Blob(int width, int height, unsigned seed) {
  // A round body with a hole and scattered faint pixels: rows that repeat and rows that do not.
  Bitmap picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int dx = x - width / 2, dy = y - height / 2;
      const int r2 = dx * dx + dy * dy;
      bool opaque = r2 < (width * width) / 6 && r2 > 16;
      seed = seed * 1103515245u + 12345u;
      if ((seed >> 16) % 97 == 0) opaque = !opaque;
      picture.Row(y)[x * 4 + 3] = opaque ? static_cast<std::uint8_t>(1 + (seed >> 8) % 255) : 0;
    }
  }
  return picture;
}

TEST(AlphaMaskTest, TheRegionHoldsExactlyThePixelsWithAlpha) {
  // Narrower than a word of the packed mask, and over several words with runs across them.
  struct Case {
    int width, height;
    unsigned seed;
  };
  for (const Case& c : {Case{61, 43, 1}, Case{61, 43, 2}, Case{61, 43, 3}, Case{203, 37, 4}}) {
    const unsigned seed = c.seed;
    const Bitmap picture = Blob(c.width, c.height, seed);
    const AlphaMask mask(picture);
    const QRegion region = mask.Region();
    // Handed to QRegion as they are, the rectangles must be in the banded form its operations
    // rely on: then they agree with its own union of the pixels, in no more rectangles.
    QRegion united;
    for (int y = 0; y < picture.Height(); ++y) {
      for (int x = 0; x < picture.Width(); ++x) {
        if (picture.Row(y)[x * 4 + 3] != 0) united += QRect(x, y, 1, 1);
      }
    }
    EXPECT_TRUE(region.xored(united).isEmpty()) << "seed " << seed;
    EXPECT_TRUE(region.united(united).xored(united).isEmpty()) << "seed " << seed;
    EXPECT_LE(region.rectCount(), united.rectCount()) << "seed " << seed;
    for (int y = 0; y < picture.Height(); ++y) {
      for (int x = 0; x < picture.Width(); ++x) {
        const bool alpha = picture.Row(y)[x * 4 + 3] != 0;
        ASSERT_EQ(mask.Contains(x, y), alpha) << x << "," << y;
        ASSERT_EQ(region.contains(QPoint(x, y)), alpha) << x << "," << y << " seed " << seed;
      }
    }
  }
}

TEST(AlphaMaskTest, APictureAtTwiceTheWindowsPixelsTakesTheMouseWhereAnyOfItsPixelsShows) {
  // 8 x 6 device pixels for a 4 x 3 window: one opaque device pixel makes its window pixel
  // opaque, and a faint one counts like any other.
  Bitmap picture(8, 6);
  picture.Row(3)[5 * 4 + 3] = 255;  // window pixel (2, 1)
  picture.Row(0)[0 * 4 + 3] = 1;    // window pixel (0, 0)
  const AlphaMask mask(picture, 4, 3);
  EXPECT_EQ(mask.Width(), 4);
  EXPECT_EQ(mask.Height(), 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(mask.Contains(x, y), (x == 2 && y == 1) || (x == 0 && y == 0)) << x << "," << y;
    }
  }
  EXPECT_TRUE(AlphaMask(Bitmap(8, 6), 4, 3).Empty());
}

TEST(AlphaMaskTest, SameShapeComparesEqualWhateverTheColours) {
  Bitmap a = Blob(30, 20, 5);
  Bitmap b = a;
  for (std::size_t i = 0; i < b.Pixels().size(); i += 4) b.Pixels()[i] ^= 0x5A;
  EXPECT_EQ(AlphaMask(a), AlphaMask(b));
  std::uint8_t& alpha = b.Row(3)[7 * 4 + 3];
  alpha = alpha == 0 ? 255 : 0;
  EXPECT_FALSE(AlphaMask(a) == AlphaMask(b));
}

TEST(AlphaMaskTest, RetakingTheRowsThatChangedGivesTheNewPicturesMask) {
  const Bitmap before = Blob(70, 40, 1);
  Bitmap after = before;
  const Bitmap other = Blob(70, 40, 2);
  for (int y = 12; y <= 25; ++y) {
    std::copy(other.Row(y), other.Row(y) + other.Pitch(), after.Row(y));
  }
  AlphaMask mask(before);
  mask.Retake(after, 12, 25);
  EXPECT_EQ(mask, AlphaMask(after));
  EXPECT_FALSE(mask == AlphaMask(before));
  // Emptied by the rows taken again, and not empty once some come back.
  mask.Retake(Bitmap(70, 40), 0, 39);
  EXPECT_TRUE(mask.Empty());
  mask.Retake(after, 30, 30);
  EXPECT_FALSE(mask.Empty());
}

TEST(AlphaMaskTest, ATransparentPictureIsEmpty) {
  EXPECT_TRUE(AlphaMask(Bitmap(10, 10)).Empty());
  EXPECT_TRUE(AlphaMask(Bitmap(10, 10)).Region().isEmpty());
  EXPECT_FALSE(AlphaMask(Blob(30, 20, 1)).Empty());
}

}  // namespace
