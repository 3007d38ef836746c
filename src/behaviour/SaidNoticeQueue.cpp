/*
 * Admission times in taken_ serve the flood rule, apart from the notices in waiting_.
 */
#include "behaviour/SaidNoticeQueue.h"

#include <utility>

#include "services/Clock.h"

bool SaidNoticeQueue::Offer(FeedItem notice, std::int32_t nowMs) {
  while (!taken_.empty() && Clock::Elapsed(taken_.front(), nowMs) >= kFloodWindowMs) {
    taken_.pop_front();
  }
  if (taken_.size() >= kFloodLimit) return false;
  taken_.push_back(nowMs);
  // The dropped notice keeps its time in taken_, so it still counts toward the flood limit.
  if (waiting_.size() >= kCapacity) waiting_.pop_front();
  waiting_.push_back(std::move(notice));
  return true;
}

FeedItem SaidNoticeQueue::Take() {
  FeedItem notice = std::move(waiting_.front());
  waiting_.pop_front();
  return notice;
}
