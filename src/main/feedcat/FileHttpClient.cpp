#include "FileHttpClient.h"

#include <cerrno>
#include <cstring>
#include <fstream>

HttpResponse FileHttpClient::Send(const HttpRequest& request) {
  HttpResponse response;
  if (request.method != "GET") {
    response.error = "a file can only be read";
    return response;
  }
  std::ifstream in(path_, std::ios::binary);
  if (!in) {
    response.errorCode = errno;
    response.error = "cannot open " + path_ + ": " + std::strerror(errno);
    return response;
  }
  // The same size cap as a download: a feed file is no reason to read a disk image into memory.
  std::string body(maxBytes_ + 1, '\0');
  in.read(body.data(), static_cast<std::streamsize>(body.size()));
  if (in.bad()) {
    response.errorCode = errno;
    response.error = "cannot read " + path_ + ": " + std::strerror(errno);
    return response;
  }
  body.resize(static_cast<std::size_t>(in.gcount()));
  if (body.size() > maxBytes_) {
    response.error = path_ + " is larger than " + std::to_string(maxBytes_) + " bytes";
    return response;
  }
  response.ok = true;
  response.status = 200;
  response.body = std::move(body);
  return response;
}
