/*
 * Keeps a token bucket for each address under one mutex: Allow refills it by the time passed and
 * takes a token, and GiveBack returns one. A limit of zero or less skips the buckets altogether.
 */
#include "newsd/server/AnswerLimiter.h"

#include <algorithm>

namespace {

constexpr std::int64_t kMinuteMs = 60 * 1000;

}  // namespace

bool AnswerLimiter::Allow(const std::string& address, std::int64_t nowMs) {
  if (perMinute_ <= 0) return true;
  std::lock_guard lock(mutex_);
  Sweep(nowMs);
  auto [entry, added] = buckets_.try_emplace(address);
  Bucket& bucket = entry->second;
  if (added) {
    bucket.tokens = perMinute_;
  } else {
    // At 10 a minute, 30 seconds give 30000 * 10 / 60000 = 5 tokens; a time earlier than the last
    // one adds none.
    const double refill = static_cast<double>(nowMs - bucket.updatedMs) * perMinute_ / kMinuteMs;
    bucket.tokens = std::min<double>(perMinute_, bucket.tokens + std::max(refill, 0.0));
  }
  bucket.updatedMs = nowMs;
  if (bucket.tokens < 1) return false;
  bucket.tokens -= 1;
  return true;
}

void AnswerLimiter::GiveBack(const std::string& address) {
  if (perMinute_ <= 0) return;
  std::lock_guard lock(mutex_);
  const auto found = buckets_.find(address);
  // A swept address has no bucket and needs nothing back, since its next post starts with a full
  // one.
  if (found != buckets_.end()) {
    found->second.tokens = std::min<double>(perMinute_, found->second.tokens + 1);
  }
}

void AnswerLimiter::Sweep(std::int64_t nowMs) {
  if (nowMs - sweptMs_ < kMinuteMs) return;
  sweptMs_ = nowMs;
  // A minute untouched refills any bucket.
  for (auto it = buckets_.begin(); it != buckets_.end();) {
    it = nowMs - it->second.updatedMs >= kMinuteMs ? buckets_.erase(it) : std::next(it);
  }
}
