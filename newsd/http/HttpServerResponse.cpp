/*
 * Collects a handler's headers and body; set_content overwrites the first Content-Type it finds,
 * whereas set_header appends even a name already present.
 */
#include "newsd/http/HttpServerResponse.h"

#include <strings.h>

void HttpServerResponse::set_header(const std::string& name, const std::string& value) {
  // A line break in a value would start a header of the client's choosing.
  if (name.find_first_of("\r\n") != std::string::npos ||
      value.find_first_of("\r\n") != std::string::npos) {
    // The header is dropped without telling the caller, and the rest of the response stands.
    return;
  }
  headers.emplace_back(name, value);
}

void HttpServerResponse::set_content(std::string content, const std::string& contentType) {
  body = std::move(content);
  // Overwriting in place keeps a second call from adding a second type.
  for (auto& [key, value] : headers) {
    if (strcasecmp(key.c_str(), "Content-Type") == 0) {
      value = contentType;
      return;
    }
  }
  headers.emplace_back("Content-Type", contentType);
}

std::string HttpServerResponse::get_header_value(const std::string& name) const {
  for (const auto& [key, value] : headers) {
    if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
  }
  return "";
}
