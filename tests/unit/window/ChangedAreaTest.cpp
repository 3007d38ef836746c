#include "window/ChangedArea.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Pixel {
  int x, y;
  std::uint8_t value;
};

TEST(ChangedAreaTest, IsTheSmallestRectangleOverEveryChangedPixel) {
  struct Case {
    const char* name;
    std::vector<Pixel> changes;
    Rect expected;
  } cases[] = {
      {"nothing", {}, Rect{}},
      {"the first pixel", {{0, 0, 9}}, Rect{0, 0, 1, 1}},
      {"the last pixel", {{36, 28, 9}}, Rect{36, 28, 37, 29}},
      {"two apart", {{5, 17, 9}, {30, 3, 9}}, Rect{5, 3, 31, 18}},
      {"the first and last rows of a column", {{20, 28, 9}, {20, 0, 9}}, Rect{20, 0, 21, 29}},
      {"a row's ends, then its middle", {{0, 4, 9}, {36, 4, 9}, {18, 5, 9}}, Rect{0, 4, 37, 6}},
  };
  for (const Case& c : cases) {
    // The shown picture sits in rows wider than the picture, as a window's image may be.
    const std::size_t pitch = 40 * 4;
    std::vector<std::uint8_t> shown(pitch * 29, 7);
    Bitmap next(37, 29);
    for (int y = 0; y < 29; ++y) {
      std::copy(shown.begin() + y * pitch, shown.begin() + y * pitch + 37 * 4, next.Row(y));
    }
    for (const Pixel& p : c.changes) next.Row(p.y)[p.x * 4 + 2] = p.value;
    EXPECT_EQ(ChangedArea(shown.data(), pitch, next), c.expected) << c.name;
  }
}

}  // namespace
