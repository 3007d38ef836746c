#pragma once
// Sample items for a fresh database, so that the demo mode and a newly started server have
// something to present. Dates are relative to the given time.
#include <cstdint>

#include "newsd/store/NewsStore.h"

class SampleContent {
 public:
  // Notices of every category with distinct dates spread over the 30 days before `now`,
  // questions, blog posts and timeline entries.
  static void SeedAll(NewsStore& store, std::int64_t now);
  // Only the blog and the timeline, which have no command to add to them.
  static void SeedBlogAndTimeline(NewsStore& store, std::int64_t now);
};
