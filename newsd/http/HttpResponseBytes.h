#pragma once
// A response as the bytes this server sends it: HTTP/1.1 whatever the request's version, a
// Content-Length wherever a body may be, and whether the connection stays open said in a
// Connection header where the client would otherwise assume the other. Written straight into
// two buffers, because the network library's general serializer cost more than the rest of a
// cached feed's answer.
#include <string>

#include "newsd/http/HttpServerResponse.h"

struct HttpResponseBytes {
  // The status line and the headers, through the blank line that ends them.
  std::string head;
  // Empty for HEAD and for a status that has no body.
  std::string body;

  static HttpResponseBytes Of(HttpServerResponse&& response, unsigned requestVersion, bool headOnly,
                              bool keepAlive);
};
