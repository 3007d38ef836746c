#pragma once
// The said notices waiting for the mascot to be free, and the flood rule that keeps a runaway
// script from burying the news: more than one notice a second on average over a minute is
// refused. Past kCapacity waiting, the oldest is dropped for the newest.
#include <cstddef>
#include <cstdint>
#include <deque>

#include "feeds/FeedItem.h"

class SaidNoticeQueue {
 public:
  static constexpr std::size_t kCapacity = 20;
  static constexpr std::int32_t kFloodWindowMs = 60'000;
  static constexpr std::size_t kFloodLimit = 60;

  // Queues `notice` said at `nowMs` (the clock's milliseconds since start); false, with nothing
  // queued, when kFloodLimit notices were already taken in the kFloodWindowMs before.
  bool Offer(FeedItem notice, std::int32_t nowMs);
  bool Empty() const { return waiting_.empty(); }
  std::size_t Waiting() const { return waiting_.size(); }
  // The oldest waiting notice; only when not Empty.
  FeedItem Take();

 private:
  std::deque<FeedItem> waiting_;
  // When the notices of the last minute were taken, oldest first; refused ones do not count, so
  // a script that slows down is heard again.
  std::deque<std::int32_t> taken_;
};
