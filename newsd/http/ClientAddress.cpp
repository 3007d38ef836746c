/*
 * Finds the client's address by walking the proxy header's hops from the right for as long as they
 * are trusted. The constructor turns the operator's entries into networks with prefix lengths, and
 * these decide both whether the header is used at all and where the walk stops. Either header
 * style is first reduced to a list of node strings, so the walk is the same for both.
 */
#include "newsd/http/ClientAddress.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Splits at `separator` outside double quotes.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  // A quoted value may hold the separator itself, so a comma or semicolon between quotes does not
  // end a part.
  bool quoted = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') quoted = !quoted;
    if (text[i] == separator && !quoted) {
      parts.push_back(Trim(text.substr(start, i - start)));
      start = i + 1;
    }
  }
  parts.push_back(Trim(text.substr(start)));
  return parts;
}

// The node a Forwarded element names in its for= parameter; empty when it names none.
std::string ForwardedFor(std::string_view element) {
  for (std::string_view pair : Split(element, ';')) {
    const std::size_t equals = pair.find('=');
    // An equals sign at index 3 means a name of exactly three characters, so name[0] to name[2]
    // exist below.
    if (equals != 3) continue;
    const std::string_view name = pair.substr(0, 3);
    if (std::tolower(static_cast<unsigned char>(name[0])) != 'f' ||
        std::tolower(static_cast<unsigned char>(name[1])) != 'o' ||
        std::tolower(static_cast<unsigned char>(name[2])) != 'r') {
      continue;
    }
    std::string_view value = pair.substr(4);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
  }
  return "";
}

}  // namespace

ClientAddress::ClientAddress(const std::vector<std::string>& trusted, Header header)
    : header_(header) {
  for (const std::string& entry : trusted) {
    const std::size_t slash = entry.find('/');
    const std::string host = entry.substr(0, slash);
    // Parse also takes brackets and a port, which name no network.
    const bool plain =
        host.find('[') == std::string::npos && std::count(host.begin(), host.end(), ':') != 1;
    const auto address = plain ? IpAddress::Parse(host) : std::nullopt;
    std::optional<int> prefix;
    if (address && slash == std::string::npos) {
      prefix = address->Bits();
    } else if (address) {
      const std::string bits = entry.substr(slash + 1);
      // At most three digits reach stoi, so it cannot overflow. "/33" after an IPv4 address fails
      // the last test and ends in the throw.
      if (!bits.empty() && bits.size() <= 3 &&
          bits.find_first_not_of("0123456789") == std::string::npos &&
          std::stoi(bits) <= address->Bits()) {
        prefix = std::stoi(bits);
      }
    }
    if (!prefix) {
      throw std::invalid_argument(
          "a trusted proxy is an IP address or a network such as "
          "10.0.0.0/8, not \"" +
          entry + "\"");
    }
    networks_.emplace_back(*address, *prefix);
  }
}

const char* ClientAddress::HeaderName() const {
  return header_ == Header::kForwarded ? "Forwarded" : "X-Forwarded-For";
}

bool ClientAddress::Trusts(const IpAddress& address) const {
  for (const auto& [network, prefix] : networks_) {
    if (address.In(network, prefix)) return true;
  }
  return false;
}

bool ClientAddress::Trusts(const std::string& address) const {
  const auto parsed = IpAddress::Parse(address);
  return parsed && Trusts(*parsed);
}

std::vector<std::string> ClientAddress::Hops(const std::string& hops) const {
  std::vector<std::string> nodes;
  for (std::string_view element : Split(hops, ',')) {
    // A Forwarded element without for= still takes its place in the list, as an empty string, so
    // the walk meets the gap instead of stepping over it.
    nodes.push_back(header_ == Header::kForwarded ? ForwardedFor(element) : std::string(element));
  }
  return nodes;
}

std::string ClientAddress::Of(const std::string& peer, const std::string& hops) const {
  if (networks_.empty() || !Trusts(peer)) return peer;
  std::string client = peer;
  const std::vector<std::string> nodes = Hops(hops);
  for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
    const auto address = IpAddress::Parse(*node);
    // "unknown", an obfuscated name or garbage: nothing further left can be believed.
    if (!address) break;
    // Set before the trust test, so that the first untrusted hop is itself the answer.
    client = address->Text();
    if (!Trusts(*address)) break;
  }
  return client;
}
