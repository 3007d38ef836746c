#include "skin/FrameCache.h"

#include <gtest/gtest.h>

#include <deque>

#include "platform/posix/SpngDecoder.h"
#include "services/ResourceRegistry.h"
#include "support/PngFixture.h"

namespace {

// Square frames of `side` pixels in one colour.
class FrameCacheTest : public ::testing::Test {
 public:
  std::shared_ptr<AnimationColunm> Frame(const std::string& name, int side, int duration = 100) {
    images.push_back(fixture::SolidPng(side, side, {1, 2, 3, 255}));
    registry.Add("PNG", name, images.back());
    return std::make_shared<AnimationColunm>(registry, png, name, duration);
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
  EXPECT_EQ(cache.Find("a", 100), a);  // now the most recent: b goes first
  EXPECT_EQ(cache.Find("a", 200), nullptr);
  cache.Keep(Frame("d", 10));
  EXPECT_EQ(cache.Find("b", 100), nullptr);
  EXPECT_EQ(cache.Find("c", 100), c);
  EXPECT_EQ(cache.Bytes(), 3 * each);
  cache.Keep(c);  // already there: kept once
  EXPECT_EQ(cache.Count(), 3u);
  cache.Keep(Frame("big", 60));  // larger than the whole cache: not kept, nothing dropped
  EXPECT_EQ(cache.Find("big", 100), nullptr);
  EXPECT_EQ(cache.Count(), 3u);
}

}  // namespace
