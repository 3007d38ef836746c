#pragma once
// The pieces of HTTP caching and compression the feeds use: strong entity tags from the bytes,
// conditional requests, and gzip for clients that take it.
#include <cstdint>
#include <string>

class HttpCaching {
 public:
  // A strong validator for exactly these bytes: every server with the same feed gives the same
  // tag, so a client behind a load balancer still gets its 304s.
  static std::string EntityTag(const std::string& body, const std::string& variant = "");
  // True when the request's validators match: If-None-Match (which wins when present, as a
  // list or "*") against any of the tags, else If-Modified-Since against `lastModified`.
  static bool NotModified(const std::string& ifNoneMatch, const std::string& ifModifiedSince,
                          const std::string& etag, const std::string& gzipEtag,
                          std::int64_t lastModified);
  // Whether an Accept-Encoding header takes gzip (a q of 0 refuses it).
  static bool AcceptsGzip(const std::string& acceptEncoding);
  static std::string Gzip(const std::string& body);
  // "Sun, 07 Oct 2012 01:00:00 GMT"; parses the three forms HTTP dates come in, nullopt-like -1
  // for anything else.
  static std::string HttpDate(std::int64_t seconds);
  static std::int64_t ParseHttpDate(const std::string& text);
};
