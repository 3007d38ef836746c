/*
 * Completes a link with the parts of the address it was found in. ResolveUrl cuts base and
 * reference into views with Split, takes the leading parts the reference lacks from the base, and
 * has RemoveDotSegments work out "." and ".." when the reference brings a path. The views point
 * into the caller's strings, so they hold only while those do; the result is a string of its own.
 */
#include "feeds/RelativeUrl.h"

#include <vector>

namespace {

// The scheme's length before ":", 0 when the text names none.
std::size_t SchemeLength(std::string_view url) {
  for (std::size_t i = 0; i < url.size(); ++i) {
    const char c = url[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (c == ':') return i;
    if (!letter && (i == 0 || !((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))) {
      return 0;
    }
  }
  return 0;
}

struct Parts {
  std::string_view scheme;
  std::string_view authority;
  bool hasAuthority = false;
  std::string_view path;
  std::string_view query;
  bool hasQuery = false;
};

Parts Split(std::string_view url, std::size_t schemeLength) {
  Parts parts;
  if (schemeLength > 0) {
    parts.scheme = url.substr(0, schemeLength);
    url.remove_prefix(schemeLength + 1);
  }
  // The fragment goes first, since it may hold a "?" or "/" that would be taken for a query or a
  // path.
  url = url.substr(0, url.find('#'));
  if (url.starts_with("//")) {
    url.remove_prefix(2);
    const std::size_t end = url.find_first_of("/?");
    parts.authority = url.substr(0, end);
    parts.hasAuthority = true;
    url.remove_prefix(end == std::string_view::npos ? url.size() : end);
  }
  const std::size_t query = url.find('?');
  parts.path = url.substr(0, query);
  if (query != std::string_view::npos) {
    parts.query = url.substr(query + 1);
    parts.hasQuery = true;
  }
  return parts;
}

std::string RemoveDotSegments(std::string_view path) {
  std::vector<std::string_view> kept;
  const bool absolute = path.starts_with('/');
  std::size_t at = absolute ? 1 : 0;
  bool trailing = false;
  // The equal case gives a path ending in "/" one last empty segment, which keeps that slash:
  // "/a/" stays "/a/".
  while (at <= path.size()) {
    const std::size_t end = std::min(path.find('/', at), path.size());
    const std::string_view segment = path.substr(at, end - at);
    trailing = segment == "." || segment == "..";
    if (segment == "..") {
      // A ".." with nothing left to remove is dropped, so "/../a" gives "/a".
      if (!kept.empty()) kept.pop_back();
    } else if (segment != ".") {
      kept.push_back(segment);
    }
    at = end + 1;
  }
  std::string out = absolute ? "/" : "";
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) out += '/';
    out += kept[i];
  }
  // A path that ends in a dot segment names a directory: "/a/b/.." comes out as "/a/".
  if (trailing && !out.ends_with('/')) out += '/';
  return out;
}

}  // namespace

std::string ResolveUrl(std::string_view base, std::string_view reference) {
  const std::size_t baseScheme = SchemeLength(base);
  if (reference.empty() || SchemeLength(reference) > 0 || baseScheme == 0) {
    return std::string(reference);
  }
  const Parts from = Split(base, baseScheme);
  std::string out(from.scheme);
  out += ':';
  if (reference.starts_with("//")) return out + std::string(reference);
  if (from.hasAuthority) {
    out += "//";
    out += from.authority;
  }
  const std::size_t fragment = reference.find('#');
  const std::string_view tail =
      fragment == std::string_view::npos ? std::string_view() : reference.substr(fragment);
  const Parts to = Split(reference, 0);
  // A reference of only a query or fragment stays on the base's path: "?p=2" replaces the base's
  // query, "#top" keeps it.
  if (to.path.empty()) {
    out += from.path;
    if (to.hasQuery) {
      out += '?';
      out += to.query;
    } else if (from.hasQuery) {
      out += '?';
      out += from.query;
    }
    return out + std::string(tail);
  }
  std::string path;
  if (to.path.starts_with('/')) {
    path = RemoveDotSegments(to.path);
  } else {
    std::string merged;
    if (from.hasAuthority && from.path.empty()) {
      merged = "/";
    } else {
      // Everything after the base's last slash gives way: "/news/feed.xml" and "a.png" give
      // "/news/a.png". Without a slash, rfind's npos plus 1 wraps to 0 and nothing of the base
      // path is kept.
      merged = from.path.substr(0, from.path.rfind('/') + 1);
    }
    merged += to.path;
    path = RemoveDotSegments(merged);
  }
  out += path;
  if (to.hasQuery) {
    out += '?';
    out += to.query;
  }
  return out + std::string(tail);
}
