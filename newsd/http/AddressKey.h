#pragma once
// What the answer limit and the sign-in lockout count by. One subscriber is given a whole IPv6
// /64 and may use any address in it, and a dual-stack socket names an IPv4 client by its
// IPv4-mapped IPv6 form, so counting exact addresses lets one sender pass for many.
#include <string>

class AddressKey {
 public:
  // An IPv4 address (IPv4-mapped IPv6 folded to it) as itself, an IPv6 address as its /64
  // ("2001:db8:1:2::/64"), anything else unchanged.
  static std::string Of(const std::string& address);
};
