#pragma once
// One request as the handlers see it, whatever server read it. The member names follow the
// client library the tests use, so a handler reads the same on both sides.
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct HttpServerRequest {
  std::string method;
  // As sent: the path with its query.
  std::string target;
  // Before the '?', not decoded.
  std::string path;
  // Names and values decoded ('+' a blank, %XX a byte), in the order sent.
  std::vector<std::pair<std::string, std::string>> params;
  // In the order sent; names as sent, compared without case.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // The peer's address without its port, e.g. "127.0.0.1" or "::1".
  std::string remote_addr;

  // Splits `target` into path and params.
  void SetTarget(std::string value);
  // The index-th header of that name (the first by default), or "".
  std::string get_header_value(const std::string& name, std::size_t index = 0) const;
  // How many headers of that name were sent.
  std::size_t get_header_value_count(const std::string& name) const;
  bool has_header(const std::string& name) const;
  // The first param of that name, or "".
  std::string get_param_value(const std::string& name) const;
  bool has_param(const std::string& name) const;
};
