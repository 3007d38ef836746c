#include "newsd/http/HttpResponseBytes.h"

// The status names' header writes to streams without declaring them.
#include <ostream>

#include <boost/beast/http/status.hpp>
#include <string_view>

namespace {

// Header values go out without the blanks around them, as a reader would take them anyway.
std::string_view Unpadded(std::string_view value) {
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  return value;
}

}  // namespace

HttpResponseBytes HttpResponseBytes::Of(HttpServerResponse&& response, unsigned requestVersion,
                                        bool headOnly, bool keepAlive) {
  namespace http = boost::beast::http;
  HttpResponseBytes bytes;
  std::string& head = bytes.head;
  head.reserve(256);
  head += "HTTP/1.1 ";
  head += std::to_string(response.status);
  head += ' ';
  const auto reason =
      http::obsolete_reason(http::int_to_status(static_cast<unsigned>(response.status)));
  head.append(reason.data(), reason.size());
  head += "\r\n";
  for (const auto& [name, value] : response.headers) {
    head += name;
    head += ": ";
    head += Unpadded(value);
    head += "\r\n";
  }
  const bool bodiless = response.status < 200 || response.status == 204 || response.status == 304;
  if (!bodiless) {
    head += "Content-Length: ";
    head += std::to_string(response.body.size());
    head += "\r\n";
    if (!headOnly) bytes.body = std::move(response.body);
  }
  if (!keepAlive) {
    head += "Connection: close\r\n";
  } else if (requestVersion == 10) {
    // An HTTP/1.0 client closes unless told otherwise.
    head += "Connection: keep-alive\r\n";
  }
  head += "\r\n";
  return bytes;
}
