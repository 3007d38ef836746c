#pragma once
// The HTTP transport over libcurl: bounded in time and size, http and https only (redirects
// too), stopped within a moment when the request's cancel flag is raised. It reports the
// response's validators; ConditionalGetClient keeps them.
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
  HttpLimits limits_;
  // One easy handle for the client's life, so that connections to a feed host are reused.
  void* curl_ = nullptr;
};
