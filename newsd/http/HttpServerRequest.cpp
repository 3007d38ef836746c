/*
 * Turns a request target into a path and decoded parameters, then answers lookups by scanning the
 * lists in the order sent. Header names are compared without case, parameter names exactly. A
 * missing name reads as an empty string, so has_header and has_param are what tell missing from
 * empty.
 */
#include "newsd/http/HttpServerRequest.h"

#include <strings.h>

#include "text/PercentCodec.h"

void HttpServerRequest::SetTarget(std::string value) {
  target = std::move(value);
  params.clear();
  const std::size_t question = target.find('?');
  path = target.substr(0, question);
  // Without a '?' params stays empty, already cleared of an earlier target's.
  if (question == std::string::npos) return;
  const std::string query = target.substr(question + 1);
  for (std::size_t start = 0; start <= query.size();) {
    std::size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    const std::string field = query.substr(start, end - start);
    if (!field.empty()) {
      const std::size_t equals = field.find('=');
      // Decoding comes after the split, so an escaped %26 or %3D stays data: "q=a%26b" gives q the
      // value "a&b".
      params.emplace_back(
          PercentCodec::DecodeQuery(field.substr(0, equals)),
          equals == std::string::npos ? "" : PercentCodec::DecodeQuery(field.substr(equals + 1)));
    }
    start = end + 1;
  }
}

std::string HttpServerRequest::get_header_value(const std::string& name, std::size_t index) const {
  for (const auto& [key, value] : headers) {
    // The index counts down on matching names alone, because && skips index-- for the others.
    if (strcasecmp(key.c_str(), name.c_str()) == 0 && index-- == 0) return value;
  }
  return "";
}

std::size_t HttpServerRequest::get_header_value_count(const std::string& name) const {
  std::size_t count = 0;
  for (const auto& header : headers) {
    if (strcasecmp(header.first.c_str(), name.c_str()) == 0) ++count;
  }
  return count;
}

bool HttpServerRequest::has_header(const std::string& name) const {
  for (const auto& header : headers) {
    if (strcasecmp(header.first.c_str(), name.c_str()) == 0) return true;
  }
  return false;
}

std::string HttpServerRequest::get_param_value(const std::string& name) const {
  for (const auto& [key, value] : params) {
    if (key == name) return value;
  }
  return "";
}

bool HttpServerRequest::has_param(const std::string& name) const {
  for (const auto& param : params) {
    if (param.first == name) return true;
  }
  return false;
}
