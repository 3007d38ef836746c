/*
 * Counts failed sign-ins per address and locks an address out for a while after too many. A
 * success erases the record, and one mutex guards the map in all three methods.
 */
#include "newsd/admin/LoginThrottle.h"

#include <iterator>

std::int64_t LoginThrottle::LockedFor(const std::string& address, std::int64_t now) {
  std::lock_guard lock(mutex_);
  const auto found = records_.find(address);
  if (found == records_.end() || found->second.lockedUntil <= now) return 0;
  return found->second.lockedUntil - now;
}

void LoginThrottle::Failed(const std::string& address, std::int64_t now) {
  std::lock_guard lock(mutex_);
  if (records_.size() >= kMaxAddresses && !records_.count(address)) {
    for (auto it = records_.begin(); it != records_.end();) {
      it = it->second.lockedUntil > now ? std::next(it) : records_.erase(it);
    }
  }
  Record& record = records_[address];
  // A lockout that has run out gives a fresh series of tries.
  if (record.lockedUntil != 0 && record.lockedUntil <= now) record = {};
  // With a limit of 5 and 60 seconds, a fifth failure at 1000 locks the address until 1060.
  if (++record.failures >= maxFailures_) record.lockedUntil = now + lockSeconds_;
}

void LoginThrottle::Succeeded(const std::string& address) {
  std::lock_guard lock(mutex_);
  records_.erase(address);
}
