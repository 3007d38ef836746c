#pragma once
// One response as the handlers write it, whatever server sends it. The member names follow
// the client library the tests use, so a handler reads the same on both sides.
#include <string>
#include <utility>
#include <vector>

struct HttpServerResponse {
  int status = 200;
  // In the order set; a name may repeat (Set-Cookie).
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // Adds a header; one with the same name stays.
  void set_header(const std::string& name, const std::string& value);
  // The body and its Content-Type.
  void set_content(std::string content, const std::string& contentType);
  // The first header of that name, or "".
  std::string get_header_value(const std::string& name) const;
};
