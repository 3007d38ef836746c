#pragma once
// An IPv4 or IPv6 address as the server compares them: an IPv4-mapped IPv6 address (what a
// dual-stack socket reports for an IPv4 client) is the IPv4 address it carries.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class IpAddress {
 public:
  // "192.0.2.1", "2001:db8::1", "[2001:db8::1]", and with a port "192.0.2.1:80" or
  // "[2001:db8::1]:80"; empty for anything else (host names, "unknown", zone ids).
  static std::optional<IpAddress> Parse(std::string_view text);

  bool IsV4() const { return v4_; }
  int Bits() const { return v4_ ? 32 : 128; }
  // Whether the first `prefix` bits equal those of `network` (of the same family).
  bool In(const IpAddress& network, int prefix) const;
  // This address with every bit after the first `prefix` cleared.
  IpAddress Masked(int prefix) const;
  // The usual text: dotted for IPv4, RFC 5952's shortest form for IPv6.
  std::string Text() const;

 private:
  bool v4_ = false;
  std::array<std::uint8_t, 16> bytes_{};  // IPv4 in the first four
};
