/*
 * Decides whether a link is an acceptable web URL and words the reason when it is not. Check
 * strips the scheme, scans all of the remainder for characters and escapes, and only then hands
 * the part before the path, query or fragment to CheckAuthority. The first fault returns at once,
 * so the order of these steps decides which fault is named.
 */
#include "text/WebLink.h"

#include <algorithm>

namespace {

bool IsAlphaNumeric(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The characters a URL may hold as they are; everything else must be percent-encoded.
bool IsUrlCharacter(char c) {
  return IsAlphaNumeric(c) ||
         std::string_view("-._~:/?#[]@!$&'()*+,;=").find(c) != std::string_view::npos;
}

bool IsPort(std::string_view port) {
  return !port.empty() && port.size() <= 5 &&
         std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// host[:port], the host a name, an IPv4 address or a bracketed IPv6 address.
WebLink::Fault CheckAuthority(std::string_view authority) {
  using Fault = WebLink::Fault;
  // Looked for before the split at the colon: "user:pw@host" would otherwise be taken as host
  // "user" with a bad port.
  if (authority.find('@') != std::string_view::npos) return Fault::kCredentials;
  std::string_view after;
  if (authority.starts_with('[')) {
    const std::size_t close = authority.find(']');
    // A bracket closing at index 1 is "[]", an address with nothing in it.
    if (close == std::string_view::npos || close == 1) return Fault::kHost;
    const std::string_view address = authority.substr(1, close - 1);
    if (!std::all_of(address.begin(), address.end(),
                     [](char c) { return IsHexDigit(c) || c == ':' || c == '.'; })) {
      return Fault::kHost;
    }
    after = authority.substr(close + 1);
  } else {
    const std::size_t colon = authority.find(':');
    const std::string_view host = authority.substr(0, colon);
    if (host.empty() || !std::all_of(host.begin(), host.end(), [](char c) {
          return IsAlphaNumeric(c) || c == '-' || c == '.';
        })) {
      return Fault::kHost;
    }
    // The colon stays in `after`, so "host:" fails as an empty port while "host" leaves `after`
    // empty and passes.
    if (colon != std::string_view::npos) after = authority.substr(colon);
  }
  if (after.empty()) return Fault::kNone;
  // Only the bracketed form can fail here, as in "[::1]x".
  if (!after.starts_with(':')) return Fault::kHost;
  return IsPort(after.substr(1)) ? Fault::kNone : Fault::kPort;
}

}  // namespace

WebLink::Fault WebLink::Check(std::string_view link) {
  std::string_view rest;
  if (link.starts_with("http://")) {
    rest = link.substr(7);
  } else if (link.starts_with("https://")) {
    rest = link.substr(8);
  } else {
    return Fault::kScheme;
  }
  // Only URL characters, and a "%" only before two hex digits: no blank, no control character,
  // nothing a browser call could read as the end of the link or the start of something else.
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '%') {
      // Both digits must lie inside the text: "%4" at the very end is refused, since i + 2 equals
      // the size, while "%41" passes.
      if (i + 2 >= rest.size() || !IsHexDigit(rest[i + 1]) || !IsHexDigit(rest[i + 2])) {
        return Fault::kEscape;
      }
      // Skips the two digits; the loop's own step then moves past the second.
      i += 2;
    } else if (!IsUrlCharacter(rest[i])) {
      return Fault::kCharacter;
    }
  }
  return CheckAuthority(rest.substr(0, rest.find_first_of("/?#")));
}

std::string_view WebLink::Reason(Fault fault) {
  switch (fault) {
    case Fault::kNone:
      return "";
    case Fault::kScheme:
      return "it does not start with http:// or https://";
    case Fault::kCharacter:
      return "it holds a blank, a control character or a character a URL must percent-encode";
    case Fault::kEscape:
      return "a % is not followed by two hexadecimal digits";
    case Fault::kCredentials:
      return "it names a user or password before the host";
    case Fault::kHost:
      return "its host is not a name or an address";
    case Fault::kPort:
      return "its port is not a number of one to five digits";
  }
  return "";
}
