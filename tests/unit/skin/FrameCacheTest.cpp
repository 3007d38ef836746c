#include "skin/FrameCache.h"

#include <gtest/gtest.h>

#include <deque>

#include "platform/posix/SpngDecoder.h"
#include "services/ResourceRegistry.h"
#include "support/PngFixture.h"

namespace {

// Square frames of `side` pixels in one colour, shown at their own size unless told.
class FrameCacheTest : public ::testing::Test {
 public:
  std::shared_ptr<const ScaledFrame> Frame(const std::string& name, int side, int shown = 0) {
    images.push_back(fixture::SolidPng(side, side, {1, 2, 3, 255}));
    registry.Add("PNG", name, images.back());
    AnimationColunm image(registry, png, name, 100);
    if (shown == 0) shown = side;
    return std::make_shared<const ScaledFrame>(image, shown, shown);
  }

  std::deque<std::vector<std::uint8_t>> images;
  MapResourceRegistry registry;
  SpngDecoder png;
};

TEST_F(FrameCacheTest, KeepsWithinItsBytesDroppingTheLeastRecentlyUsed) {
  auto a = Frame("a", 10), b = Frame("b", 10), c = Frame("c", 10);
  const std::size_t each = a->Bytes();
  ASSERT_GE(each, 100u);
  FrameCache cache(3 * each);
  cache.Keep(a);
  cache.Keep(b);
  cache.Keep(c);
  EXPECT_EQ(cache.Find("a", 10, 10), a);  // now the most recent: b goes first
  cache.Keep(Frame("d", 10));
  EXPECT_EQ(cache.Find("b", 10, 10), nullptr);
  EXPECT_EQ(cache.Find("c", 10, 10), c);
  EXPECT_EQ(cache.Bytes(), 3 * each);
  cache.Keep(c);  // already there: kept once
  EXPECT_EQ(cache.Count(), 3u);
  cache.Keep(Frame("big", 10, 60));  // larger than the whole cache: not kept, nothing dropped
  EXPECT_EQ(cache.Count(), 3u);
  EXPECT_EQ(cache.Bytes(), 3 * each);
}

TEST_F(FrameCacheTest, AnotherSizeEmptiesIt) {
  FrameCache cache(1 << 20);
  auto a = Frame("a", 10);
  cache.Keep(a);
  cache.Keep(Frame("b", 10));
  EXPECT_EQ(cache.Find("a", 10, 10), a);
  // The size preset or the screen's scale changed: the frames of the old size are of no use.
  EXPECT_EQ(cache.Find("a", 20, 20), nullptr);
  EXPECT_EQ(cache.Count(), 0u);
  EXPECT_EQ(cache.Bytes(), 0u);
  auto big = Frame("a2", 10, 20);
  cache.Keep(big);
  EXPECT_EQ(cache.Find("a2", 20, 20), big);
  cache.Keep(Frame("c", 10));  // a frame of another size replaces what is kept
  EXPECT_EQ(cache.Find("c", 10, 10)->Width(), 10);
  EXPECT_EQ(cache.Count(), 1u);
}

}  // namespace
