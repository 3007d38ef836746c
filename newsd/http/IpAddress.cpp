/*
 * Reads address text into a 16-byte array and compares networks by masking both sides. Parse
 * strips brackets and port first, then tries IPv4 before IPv6, and folds an IPv4-mapped address
 * into plain IPv4. The unused bytes of an IPv4 address are zero, so In can compare whole arrays.
 */
#include "newsd/http/IpAddress.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>

std::optional<IpAddress> IpAddress::Parse(std::string_view text) {
  std::string host(text);
  if (!host.empty() && host.front() == '[') {
    const std::size_t close = host.find(']');
    if (close == std::string::npos) return std::nullopt;
    const std::string after = host.substr(close + 1);
    // Only a ':' and at least one digit may follow the bracket: "[::1]:80" passes, "[::1]:" does
    // not.
    if (!after.empty() && (after[0] != ':' || after.size() < 2 ||
                           after.find_first_not_of("0123456789", 1) != std::string::npos)) {
      return std::nullopt;
    }
    host = host.substr(1, close - 1);
  } else if (std::count(host.begin(), host.end(), ':') == 1) {
    // IPv4 with a port; a bare IPv6 address has at least two colons.
    const std::size_t colon = host.find(':');
    const std::string port = host.substr(colon + 1);
    if (port.empty() || port.find_first_not_of("0123456789") != std::string::npos) {
      return std::nullopt;
    }
    host.resize(colon);
  }
  IpAddress address;
  if (inet_pton(AF_INET, host.c_str(), address.bytes_.data()) == 1) {
    address.v4_ = true;
    return address;
  }
  if (inet_pton(AF_INET6, host.c_str(), address.bytes_.data()) != 1) return std::nullopt;
  static constexpr std::uint8_t kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
  if (std::memcmp(address.bytes_.data(), kMapped, sizeof kMapped) == 0) {
    std::memmove(address.bytes_.data(), address.bytes_.data() + 12, 4);
    std::fill(address.bytes_.begin() + 4, address.bytes_.end(), 0);
    address.v4_ = true;
  }
  return address;
}

IpAddress IpAddress::Masked(int prefix) const {
  IpAddress masked = *this;
  const int bits = std::clamp(prefix, 0, Bits());
  for (int i = 0; i < 16; ++i) {
    // For a prefix of 20, byte 2 keeps 20 - 16 = 4 bits, and 0xFF00 >> 4 cut to a byte is the mask
    // 0xF0.
    const int kept = std::clamp(bits - i * 8, 0, 8);
    masked.bytes_[i] &= static_cast<std::uint8_t>(0xFF00u >> kept);
  }
  return masked;
}

bool IpAddress::In(const IpAddress& network, int prefix) const {
  return v4_ == network.v4_ && Masked(prefix).bytes_ == network.Masked(prefix).bytes_;
}

std::string IpAddress::Text() const {
  char text[INET6_ADDRSTRLEN];
  if (!inet_ntop(v4_ ? AF_INET : AF_INET6, bytes_.data(), text, sizeof text)) return "";
  return text;
}
