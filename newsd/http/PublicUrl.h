#pragma once
// The address clients reach the server at, which every link of a feed is built from. Taken from
// the operator, never from a request's Host header: a client choosing it would choose the links
// others are served, and every new value would cost a rendering of the feed.
#include <string>

class PublicUrl {
 public:
  // "http://" or "https://", a host (a name, an IPv4 address or a bracketed IPv6 one), an
  // optional port and path; returned without the trailing '/'. Throws std::invalid_argument for
  // anything else, a query, a fragment or user information included.
  static std::string Normalized(const std::string& url);
};
