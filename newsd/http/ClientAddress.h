#pragma once
// The address of the client behind a request. Behind a reverse proxy every connection comes from
// the proxy, which names the client in a header it appends to; anyone else can send that header
// too, so it is believed only from the proxies the operator names, and only up to the first hop
// that is not one of them.
#include <string>
#include <utility>
#include <vector>

#include "newsd/http/IpAddress.h"

class ClientAddress {
 public:
  enum class Header { kXForwardedFor, kForwarded };

  // Trusts no proxy: every request's client is its peer.
  ClientAddress() = default;
  // `trusted`: addresses ("192.0.2.1", "2001:db8::1") or networks ("10.0.0.0/8"). Throws
  // std::invalid_argument for an entry that is neither.
  explicit ClientAddress(const std::vector<std::string>& trusted,
                         Header header = Header::kXForwardedFor);

  // The header the proxies write: "X-Forwarded-For" or "Forwarded".
  const char* HeaderName() const;
  bool Trusts(const std::string& address) const;
  // `peer` unless it is a trusted proxy; then, walking `hops` (the header's values in order,
  // joined by commas) from the right, the first hop that is not a trusted proxy, or the last
  // trusted one reached when every hop is trusted or a hop names no address.
  std::string Of(const std::string& peer, const std::string& hops) const;

 private:
  bool Trusts(const IpAddress& address) const;
  std::vector<std::string> Hops(const std::string& hops) const;

  std::vector<std::pair<IpAddress, int>> networks_;
  Header header_ = Header::kXForwardedFor;
};
