// Who a request came from: the client behind trusted reverse proxies, and the key the answer
// limit and the sign-in lockout count it by.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "newsd/http/AddressKey.h"
#include "newsd/http/ClientAddress.h"

namespace {

TEST(AddressKey, FoldsMappedIpv4AndCountsIpv6ByItsSlash64) {
  const std::pair<const char*, const char*> cases[] = {
      {"127.0.0.1", "127.0.0.1"},
      {"::ffff:127.0.0.1", "127.0.0.1"},
      {"::FFFF:192.0.2.7", "192.0.2.7"},
      {"2001:db8:1:2:aaaa:bbbb:cccc:dddd", "2001:db8:1:2::/64"},
      {"2001:0db8:0001:0002::1", "2001:db8:1:2::/64"},
      {"::1", "::/64"},
      {"fe80::1%eth0", "fe80::1%eth0"},
      {"unknown", "unknown"},
      {"", ""},
  };
  for (const auto& [address, key] : cases) EXPECT_EQ(AddressKey::Of(address), key) << address;
}

TEST(ClientAddress, BelievesTheHeaderOnlyFromTrustedProxiesUpToTheFirstUntrustedHop) {
  const ClientAddress xff({"127.0.0.1", "10.0.0.0/8", "2001:db8:ffff::/48"});
  const ClientAddress forwarded({"127.0.0.1", "10.0.0.0/8"}, ClientAddress::Header::kForwarded);
  const struct {
    const ClientAddress& clients;
    std::string peer, hops, client;
  } cases[] = {
      // Anyone may send the header; from an untrusted peer it says nothing.
      {xff, "192.0.2.9", "198.51.100.1", "192.0.2.9"},
      {xff, "127.0.0.1", "", "127.0.0.1"},
      {xff, "127.0.0.1", "198.51.100.1", "198.51.100.1"},
      {xff, "::ffff:127.0.0.1", "198.51.100.1", "198.51.100.1"},
      // What the client wrote itself is left of the hop the proxy appended.
      {xff, "127.0.0.1", "203.0.113.5, 198.51.100.1", "198.51.100.1"},
      {xff, "127.0.0.1", "203.0.113.5, 198.51.100.1, 10.1.2.3", "198.51.100.1"},
      {xff, "127.0.0.1", "203.0.113.5,198.51.100.1,10.1.2.3,10.9.9.9", "198.51.100.1"},
      {xff, "127.0.0.1", "10.0.0.1, 10.0.0.2", "10.0.0.1"},
      {xff, "127.0.0.1", "198.51.100.1:4711", "198.51.100.1"},
      {xff, "127.0.0.1", "[2001:db8::17]:4711", "2001:db8::17"},
      {xff, "2001:db8:ffff:1::2", "2001:DB8::17", "2001:db8::17"},
      {xff, "127.0.0.1", "198.51.100.1, unknown", "127.0.0.1"},
      {xff, "127.0.0.1", "garbage, 10.0.0.5", "10.0.0.5"},
      // Forwarded: the for= of each element; a proxy that writes only X-Forwarded-For leaves
      // the client's own Forwarded header unbelieved, and the other way round.
      {forwarded, "127.0.0.1", "for=203.0.113.5, for=198.51.100.1;proto=https", "198.51.100.1"},
      {forwarded, "127.0.0.1", "For=\"[2001:db8:cafe::17]:4711\";by=10.0.0.1", "2001:db8:cafe::17"},
      {forwarded, "127.0.0.1", "for=198.51.100.1, for=10.0.0.3", "198.51.100.1"},
      {forwarded, "127.0.0.1", "for=\"198.51.100.1, 10.0.0.3\"", "127.0.0.1"},
      {forwarded, "127.0.0.1", "for=_hidden", "127.0.0.1"},
      {forwarded, "127.0.0.1", "proto=https", "127.0.0.1"},
      {forwarded, "192.0.2.9", "for=198.51.100.1", "192.0.2.9"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.clients.Of(c.peer, c.hops), c.client) << c.peer << " | " << c.hops;
  }
  EXPECT_EQ(ClientAddress().Of("127.0.0.1", "198.51.100.1"), "127.0.0.1");
  EXPECT_STREQ(xff.HeaderName(), "X-Forwarded-For");
  EXPECT_STREQ(forwarded.HeaderName(), "Forwarded");
}

TEST(ClientAddress, RefusesProxiesThatAreNotAddressesOrNetworks) {
  for (const char* entry : {"proxy.example", "10.0.0.0/33", "10.0.0.1:80", "[::1]:80", "::/129",
                            "10.0.0.0/", "10.0.0.0/x", ""}) {
    EXPECT_THROW(ClientAddress({entry}), std::invalid_argument) << entry;
  }
  EXPECT_NO_THROW(ClientAddress({"::1", "fd00::/8", "192.0.2.1/32", "0.0.0.0/0"}));
}

}  // namespace
