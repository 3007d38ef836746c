#pragma once
// The console's password, kept only as libsodium's salted memory-hard hash (Argon2id in the
// self-describing crypto_pwhash_str form, so the costs travel with the hash).
#include <string>

class PasswordHash {
 public:
  // Argon2id at libsodium's "interactive" costs: 2 passes over 64 MiB, a fraction of a second
  // on an idle core; low enough for a shared host, and the lockout slows guessing further.
  // Throws std::runtime_error when libsodium cannot start or runs out of memory.
  static std::string Hash(const std::string& password);
  // False for a wrong password and for a hash that is not one of libsodium's.
  static bool Verify(const std::string& hash, const std::string& password);
};
