/*
 * Checks a configured base URL piece by piece, first the scheme, then host, port and path, and
 * throws through one shared lambda at the first piece that fails. The scheme must be in lower
 * case. An accepted URL comes back as given, apart from slashes cut off the end of its path.
 */
#include "newsd/http/PublicUrl.h"

#include <cctype>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace {

bool Plain(char c, const char* extra) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view(extra).find(c) != std::string_view::npos;
}

}  // namespace

std::string PublicUrl::Normalized(const std::string& url) {
  const auto refuse = [&] {
    throw std::invalid_argument(
        "the public URL must be http:// or https://, a host, and an optional "
        "port and path, not \"" +
        url + "\"");
  };
  std::size_t start = 0;
  if (url.rfind("http://", 0) == 0) {
    start = 7;
  } else if (url.rfind("https://", 0) == 0) {
    start = 8;
  } else {
    refuse();
  }
  std::size_t slash = url.find('/', start);
  // With no path the host runs to the end, and substr(slash) below then yields an empty path.
  if (slash == std::string::npos) slash = url.size();
  std::string host = url.substr(start, slash - start);
  std::optional<std::string> port;
  if (!host.empty() && host.front() == '[') {
    const std::size_t close = host.find(']');
    if (close == std::string::npos || close == 1) refuse();
    for (char c : host.substr(1, close - 1)) {
      if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') refuse();
    }
    if (close + 1 < host.size()) {
      if (host[close + 1] != ':') refuse();
      // A ':' with nothing after it sets port to an empty string, which the check below refuses;
      // without a ':' port stays unset.
      port = host.substr(close + 2);
    }
    host.resize(close + 1);
  } else {
    if (const std::size_t colon = host.find(':'); colon != std::string::npos) {
      port = host.substr(colon + 1);
      host.resize(colon);
    }
    for (char c : host) {
      if (!Plain(c, "-.")) refuse();
    }
  }
  if (host.empty()) refuse();
  // The length and digit tests come first so that std::stoi sees at most 99999 and cannot throw.
  if (port && (port->empty() || port->size() > 5 ||
               port->find_first_not_of("0123456789") != std::string::npos ||
               std::stoi(*port) == 0 || std::stoi(*port) > 65535)) {
    refuse();
  }
  std::string path = url.substr(slash);
  for (char c : path) {
    // Unreserved, sub-delimiters that need no escaping in XML, '/', '%' of an escape, ':' and '@'.
    if (!Plain(c, "-._~/%!$()*+,;=:@")) refuse();
  }
  while (!path.empty() && path.back() == '/') path.pop_back();
  return url.substr(0, slash) + path;
}
