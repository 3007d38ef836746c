#pragma once
// Polite feed polling over a plain HTTP transport: each URL's ETag, Last-Modified and last body
// are kept, a repeated GET asks "only if changed", and a 304 serves the kept body again as a
// success. Written once here for every platform's transport.
#include <map>
#include <mutex>
#include <string>

#include "services/HttpClient.h"

class ConditionalGetClient final : public HttpClient {
 public:
  explicit ConditionalGetClient(HttpClient& transport) : transport_(transport) {}

  HttpResponse Send(const HttpRequest& request) override;

 private:
  struct Validators {
    std::string etag;
    std::string lastModified;
    std::string body;
  };

  HttpClient& transport_;
  // Requests may come from one worker thread after another.
  std::mutex mutex_;
  std::map<std::string, Validators> validators_;
};
