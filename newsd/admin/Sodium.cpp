#include "newsd/admin/Sodium.h"

#include <stdexcept>
#include <vector>

namespace Sodium {

void Start() {
  // sodium_init is itself thread-safe and returns 1 when already started.
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

std::string RandomHex(std::size_t bytes) {
  Start();
  std::vector<unsigned char> raw(bytes);
  randombytes_buf(raw.data(), raw.size());
  std::string hex(bytes * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), raw.data(), raw.size());
  hex.pop_back();
  return hex;
}

bool SameSecret(std::string_view a, std::string_view b) {
  if (a.size() != b.size() || a.empty()) return false;
  return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace Sodium
