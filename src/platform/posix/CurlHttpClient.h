#pragma once
// The HTTP service over libcurl: bounded in time and size, http and https only (redirects too),
// and polite to feed servers: each URL's ETag, Last-Modified and last body are kept so that a
// repeated GET asks "only if changed" and a 304 serves the last body again.
#include <map>
#include <string>

#include "services/HttpClient.h"

class CurlHttpClient final : public HttpClient {
 public:
  explicit CurlHttpClient(HttpLimits limits = {});
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  HttpResponse Send(const HttpRequest& request) override;

  void SetLimits(const HttpLimits& limits) { limits_ = limits; }
  const HttpLimits& Limits() const { return limits_; }

 private:
  // What a GET of one URL last brought, for the conditional request that follows it.
  struct Validators {
    std::string etag;
    std::string lastModified;
    std::string body;
  };

  HttpLimits limits_;
  // One easy handle for the client's life, so that connections to a feed host are reused.
  void* curl_ = nullptr;
  std::map<std::string, Validators> validators_;
};
