#include "newsd/admin/SessionTable.h"

#include <algorithm>

#include "newsd/admin/Sodium.h"

namespace {

constexpr std::size_t kIdBytes = 32;

}  // namespace

std::string SessionTable::Key(const std::string& id) {
  Sodium::Start();
  unsigned char digest[crypto_generichash_BYTES];
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(id.data()),
                     id.size(), nullptr, 0);
  return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

SessionTable::Opened SessionTable::Open(std::int64_t now, const std::string& password) {
  Opened opened{Sodium::RandomHex(kIdBytes), Sodium::RandomHex(kIdBytes)};
  const std::string key = Key(opened.id);
  std::lock_guard lock(mutex_);
  while (!sessions_.empty() && sessions_.size() >= capacity_) {
    const auto oldest = std::min_element(
        sessions_.begin(), sessions_.end(),
        [](const auto& a, const auto& b) { return a.second.lastSeen < b.second.lastSeen; });
    sessions_.erase(oldest);
  }
  sessions_[key] = {opened.csrf, now, Key(password)};
  return opened;
}

std::optional<std::string> SessionTable::Touch(const std::string& id, std::int64_t now,
                                               std::int64_t idleSeconds,
                                               const std::string& password) {
  if (id.size() != kIdBytes * 2) return std::nullopt;
  const std::string key = Key(id);
  const std::string opener = Key(password);
  std::lock_guard lock(mutex_);
  const auto found = sessions_.find(key);
  if (found == sessions_.end()) return std::nullopt;
  if (now - found->second.lastSeen > idleSeconds || found->second.password != opener) {
    sessions_.erase(found);
    return std::nullopt;
  }
  found->second.lastSeen = std::max(found->second.lastSeen, now);
  return found->second.csrf;
}

void SessionTable::Close(const std::string& id) {
  const std::string key = Key(id);
  std::lock_guard lock(mutex_);
  sessions_.erase(key);
}
