#pragma once
// libsodium's one-time start, and the few primitives the console takes from it.
#include <sodium.h>

#include <string>
#include <string_view>

namespace Sodium {

// Safe to call from any thread, any number of times; throws std::runtime_error when the library
// cannot start (it then has no source of randomness).
void Start();
// `bytes` random bytes from the system's generator, as lower-case hexadecimal.
std::string RandomHex(std::size_t bytes);
// Compares in time that depends only on the lengths, so a token cannot be guessed byte by byte.
bool SameSecret(std::string_view a, std::string_view b);

}  // namespace Sodium
