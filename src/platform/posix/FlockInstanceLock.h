#pragma once
// The single-instance lock of the Linux desktop: an exclusive flock on a file in the user's
// runtime directory. The kernel drops it when the process ends, however it ends.
#include <memory>
#include <string>
#include <string_view>

#include "services/InstanceLock.h"

class FlockInstanceLock final : public InstanceLock {
 public:
  // Null when another process (or another open of the same file) holds the lock; throws
  // std::runtime_error when the lock file cannot be made or locked at all.
  static std::unique_ptr<InstanceLock> TryLock(std::string_view name);
  // $XDG_RUNTIME_DIR, or a per-user folder under /tmp where the desktop has none.
  static std::string RuntimeDirectory();
  // The lock file's path for a lock name; only letters, digits, '.', '_' and '-' are kept.
  static std::string PathFor(std::string_view name);

  ~FlockInstanceLock() override;
  FlockInstanceLock(const FlockInstanceLock&) = delete;
  FlockInstanceLock& operator=(const FlockInstanceLock&) = delete;

 private:
  explicit FlockInstanceLock(int fd) : fd_(fd) {}
  int fd_;
};
