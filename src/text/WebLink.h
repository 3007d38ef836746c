#pragma once
// The links the mascot hands to the browser, and so the only links the news service stores: an
// http or https URL of plain URL characters, whole "%XX" escapes, a host (name, IPv4 or
// bracketed IPv6) with an optional port, and no user or password.
#include <string_view>

class WebLink {
 public:
  // Why a link is refused, in the order the rule looks: the first fault found is the one named.
  enum class Fault {
    kNone,
    kScheme,       // not http:// or https:// (lower case)
    kCharacter,    // a blank, a control character, a byte past ASCII, or a mark URLs do not hold
    kEscape,       // a "%" without two hexadecimal digits after it
    kCredentials,  // a user or password before the host, which a browser call would send to it
    kHost,         // no host, or a host that is not a name or an address
    kPort,         // a port that is not one to five digits
  };

  static Fault Check(std::string_view link);
  static bool Accepts(std::string_view link) { return Check(link) == Fault::kNone; }
  // The fault in plain English, for the command line and logs.
  static std::string_view Reason(Fault fault);
};
