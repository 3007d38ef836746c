#pragma once
// The lockout after repeated wrong passwords: after `maxFailures` wrong passwords in a row from
// one address, that address may not try again for `lockSeconds`; a right password clears its
// count. Thread-safe.
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

class LoginThrottle {
 public:
  LoginThrottle(int maxFailures, std::int64_t lockSeconds)
      : maxFailures_(maxFailures), lockSeconds_(lockSeconds) {}

  // Seconds until `address` may try again; 0 when it may try now.
  std::int64_t LockedFor(const std::string& address, std::int64_t now);
  void Failed(const std::string& address, std::int64_t now);
  void Succeeded(const std::string& address);

 private:
  struct Record {
    int failures = 0;
    std::int64_t lockedUntil = 0;
  };
  // Addresses remembered at once; beyond it the records no longer locked are dropped, so a flood
  // of addresses cannot grow the table without end.
  static constexpr std::size_t kMaxAddresses = 4096;

  int maxFailures_;
  std::int64_t lockSeconds_;
  std::mutex mutex_;
  std::map<std::string, Record> records_;
};
