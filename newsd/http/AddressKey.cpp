/*
 * Reduces an address to a key for counting by parsing it, then masking IPv6.
 */
#include "newsd/http/AddressKey.h"

#include "newsd/http/IpAddress.h"

std::string AddressKey::Of(const std::string& address) {
  const auto parsed = IpAddress::Parse(address);
  if (!parsed) return address;
  if (parsed->IsV4()) return parsed->Text();
  return parsed->Masked(64).Text() + "/64";
}
