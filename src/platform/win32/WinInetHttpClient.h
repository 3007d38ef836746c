#pragma once
// The HTTP service over WinINet: per-phase timeouts under one overall deadline, a size cap on
// the decoded body, http and https only with redirects followed here (so each hop is checked),
// and conditional GETs that serve the last body again on 304. The answer post speaks HTTP/1.0
// on an existing connection where one is open, as the program always has.
#include <map>
#include <string>

#include "services/HttpClient.h"

class WinInetHttpClient final : public HttpClient {
 public:
  explicit WinInetHttpClient(HttpLimits limits = {});
  ~WinInetHttpClient() override;
  WinInetHttpClient(const WinInetHttpClient&) = delete;
  WinInetHttpClient& operator=(const WinInetHttpClient&) = delete;

  HttpResponse Send(const HttpRequest& request) override;

  void SetLimits(const HttpLimits& limits) { limits_ = limits; }

 private:
  struct Validators {
    std::string etag;
    std::string lastModified;
    std::string body;
  };

  HttpLimits limits_;
  void* session_ = nullptr;  // HINTERNET of InternetOpen, for the client's life
  std::map<std::string, Validators> validators_;
};
