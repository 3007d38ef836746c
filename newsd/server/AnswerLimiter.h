#pragma once
// How many answers one address may post: a bucket of `perMinute` posts per address that fills
// again at that rate, so a mascot answering now and then is never refused and a script
// flooding the service is. Safe to use from several threads.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

class AnswerLimiter {
 public:
  // perMinute 0: no limit.
  explicit AnswerLimiter(int perMinute) : perMinute_(perMinute) {}

  // Takes one post from the address's bucket at `nowMs` (a steady clock in milliseconds);
  // false when it is empty.
  bool Allow(const std::string& address, std::int64_t nowMs);
  // Given back when the post was refused for another reason or could not be stored, so only
  // the answers that were stored count.
  void GiveBack(const std::string& address);

 private:
  struct Bucket {
    double tokens = 0;
    std::int64_t updatedMs = 0;
  };
  // Buckets full again are forgotten, so the table stays as small as the busy addresses.
  void Sweep(std::int64_t nowMs);

  const int perMinute_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
  std::int64_t sweptMs_ = 0;
};
