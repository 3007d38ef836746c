#include "newsd/admin/PasswordHash.h"

#include <stdexcept>

#include "newsd/admin/Sodium.h"

std::string PasswordHash::Hash(const std::string& password) {
  Sodium::Start();
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
    throw std::runtime_error("not enough memory to hash the password");
  }
  return hash;
}

bool PasswordHash::Verify(const std::string& hash, const std::string& password) {
  Sodium::Start();
  // The library reads a terminated string of at most STRBYTES - 1 characters.
  if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}
