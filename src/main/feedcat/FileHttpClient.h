#pragma once
// An HTTP service that answers every GET with the bytes of one local file, so that the feed
// readers can read a saved feed exactly as they read one from a server.
#include <string>

#include "services/HttpClient.h"

class FileHttpClient final : public HttpClient {
 public:
  FileHttpClient(std::string path, std::size_t maxBytes)
      : path_(std::move(path)), maxBytes_(maxBytes) {}
  HttpResponse Send(const HttpRequest& request) override;

 private:
  std::string path_;
  std::size_t maxBytes_;
};
